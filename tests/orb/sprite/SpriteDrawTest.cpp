#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

#include "SpriteFixture.h"
#include "orb/graphics/frames/OrbImageFrame.h"
#include "orb/util/OrbDirectionFlags.h"
#include "orb/system/debug/log/LogStyle.h"
#include "platform/assets/Assets.h"
#include "runtime/Error.h"

namespace {

using SpriteDraw = SpriteFixture;

const std::string kDefaultManifest = std::string(BUILD_OUTPUT_DIR) + "/manifest/default.json";

// The build's default asset library, which holds the placeholder image, while in scope.
struct DefaultAssets {
    DefaultAssets() { EXPECT_TRUE(platform::Assets::loadLibrary("default", kDefaultManifest)); }
    ~DefaultAssets() { platform::Assets::unloadLibrary("default"); }
};

// A 4×2 sprite: left half red, right half blue.
rt::Ref<OrbSprite> halves() {
    auto bitmap = rt::make<platform::BitmapData>(4, 2, true, 0xFFFF0000);
    bitmap->fillRect({2, 0, 2, 2}, 0xFF0000FF);
    auto sprite = rt::make<OrbSprite>();
    sprite->set_pixels(bitmap);
    return sprite;
}

std::vector<double> quadTransforms(const OrbCamera& camera) {
    return camera._headTiles ? camera._headTiles->transforms : std::vector<double>{};
}

bool near(uint32_t got, uint32_t expected, int tolerance = 2) {
    for (int shift : {0, 8, 16, 24})
        if (std::abs(int((got >> shift) & 0xFF) - int((expected >> shift) & 0xFF)) > tolerance) return false;
    return true;
}

// A pixel of a rendered frame and the colour expected there.
struct Probe {
    int x, y;
    uint32_t expected;
};

void expectProbes(const platform::BitmapData& frame, std::initializer_list<Probe> probes, int tolerance) {
    for (const Probe& p : probes)
        EXPECT_TRUE(near(frame.getPixel32(p.x, p.y), p.expected, tolerance))
            << p.x << "," << p.y << ": " << std::hex << frame.getPixel32(p.x, p.y);
}

TEST_F(SpriteDraw, ScaledFlippedTintedSpriteLandsWhereExpected) {
    window();
    auto sprite = halves();
    sprite->setPosition(10, 10);
    sprite->scale->set(2, 2);  // about the centre (12, 11): covers 8..16 by 9..13
    sprite->set_flipX(true);
    sprite->set_color(0xFF8080);
    sprite->draw();
    expectProbes(*rendered(),
                 {
                     {9, 10, 0xFF000080},  // blue half, mirrored to the left, blue halved
                     {11, 11, 0xFF000080},
                     {13, 10, 0xFFFF0000},  // red keeps its red
                     {15, 11, 0xFFFF0000},
                     {7, 10, 0xFF000000},
                     {16, 10, 0xFF000000},
                     {12, 8, 0xFF000000},
                     {12, 13, 0xFF000000},
                 },
                 2);
}

// Turned a quarter clockwise about its centre (12, 11), the 4×2 sprite stands upright over
// 11..13 by 9..13: red half above, blue half (tinted to half blue) below; exact pixels.
TEST_F(SpriteDraw, RotatedTintedSpriteGivesExactPixels) {
    window();
    auto sprite = halves();
    sprite->setPosition(10, 10);
    sprite->set_angle(90);
    sprite->set_color(0xFF8080);
    sprite->draw();
    expectProbes(*rendered(),
                 {{11, 9, 0xFFFF0000}, {12, 10, 0xFFFF0000}, {11, 11, 0xFF000080}, {12, 12, 0xFF000080},
                  {10, 11, 0xFF000000}, {13, 11, 0xFF000000}, {12, 8, 0xFF000000}, {12, 13, 0xFF000000}},
                 0);
}

// Plain tints (whole-byte colours at full alpha, or a whole-byte alpha alone) draw as tinted
// quads; a shader object of the same default sources takes the sprite shader. Both must give the
// same bytes, on semi-transparent texels too, rotated, scaled and smoothed. On a faded camera the
// plain tints go back to the sprite shader's per-vertex values when drawn.
TEST_F(SpriteDraw, TintedQuadsGiveTheSpriteShadersPixels) {
    struct Case {
        const char* name;
        uint32_t color;
        double alpha, angle, scale;
        bool smooth;
        double cameraAlpha;
    };
    const Case cases[] = {
        {"untinted", 0xFFFFFF, 1, 0, 1, false, 1},
        {"tinted, turned", 0xFF8040, 1, 30, 1.5, false, 1},
        {"tinted, smoothed", 0x40C0FF, 1, 77, 2.5, true, 1},
        {"faded by a whole byte", 0xFFFFFF, 0.6, 200, 3, true, 1},
        {"on a faded camera", 0x40C0FF, 1, 45, 2, false, 0.5},
    };
    window();
    // Every texel differs, with alphas from 16 to 256 - 16: premultiplied colours that an
    // un-premultiplying shader divides back out.
    auto bitmap = rt::make<platform::BitmapData>(8, 8, true, 0);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            bitmap->setPixel32(x, y, uint32_t(16 + 28 * ((x + y) % 9)) << 24 | uint32_t(x * 33) << 16 |
                                         uint32_t(y * 35) << 8 | uint32_t(255 - x * y * 4));
    for (const Case& c : cases) {
        auto sprite = rt::make<OrbSprite>(20, 14);
        sprite->set_pixels(bitmap);
        sprite->set_color(c.color);
        sprite->set_alpha(c.alpha);
        sprite->set_angle(c.angle);
        sprite->scale->set(c.scale, c.scale);
        sprite->antialiasing = c.smooth;
        camera->set_alpha(c.cameraAlpha);
        sprite->draw();
        ASSERT_TRUE(camera->_headTiles->plainTints) << c.name;
        const auto tinted = rendered();
        camera->clearDrawStack();

        sprite->shader = rt::make<OrbGraphicsShader>();
        sprite->draw();
        ASSERT_FALSE(camera->_headTiles->plainTints) << c.name;
        const auto shaded = rendered();
        camera->clearDrawStack();
        int differing = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) differing += tinted->getPixel32(x, y) != shaded->getPixel32(x, y);
        EXPECT_EQ(differing, 0) << c.name;
        EXPECT_NE(shaded->getPixel32(24, 18), 0xFF000000u) << c.name;  // the sprite is there
    }
    camera->set_alpha(1);
}

TEST_F(SpriteDraw, MatrixOfScaleRotationOffsetAndPixelSnapping) {
    struct Case {
        const char* name;
        double x, scaleX, angle, baked, offsetX;
        bool flipX;
        std::optional<bool> pixelPerfect;
        std::vector<double> transform;  // a, b, c, d, tx, ty of the frame's quad
    };
    // A 4×2 frame at y 0, origin (2, 1).
    const Case cases[] = {
        {"plain", 10, 1, 0, 0, 0, false, std::nullopt, {1, 0, 0, 1, 10, 0}},
        {"scaled", 10, 2, 0, 0, 0, false, std::nullopt, {2, 0, 0, 1, 8, 0}},
        {"flipped", 10, 1, 0, 0, 0, true, std::nullopt, {-1, 0, 0, 1, 14, 0}},
        {"offset", 10, 1, 0, 0, 3, false, std::nullopt, {1, 0, 0, 1, 7, 0}},
        {"half turn", 10, 1, 180, 0, 0, false, std::nullopt, {-1, 0, 0, -1, 14, 2}},
        {"pre-rotated: the frame shows the turn", 10, 1, 180, 45, 0, false, std::nullopt, {1, 0, 0, 1, 10, 0}},
        {"snapped", 10.7, 1, 0, 0, 0, false, true, {1, 0, 0, 1, 10, 0}},
        {"unsnapped", 10.7, 1, 0, 0, 0, false, false, {1, 0, 0, 1, 10.7, 0}},
    };
    for (const Case& c : cases) {
        auto sprite = halves();
        sprite->set_x(c.x);
        sprite->scale->set_x(c.scaleX);
        sprite->set_angle(c.angle);
        sprite->bakedRotationAngle = c.baked;
        sprite->offset->set_x(c.offsetX);
        sprite->set_flipX(c.flipX);
        sprite->set_pixelPerfectRender(c.pixelPerfect);
        sprite->draw();
        const auto got = quadTransforms(*camera);
        ASSERT_EQ(got.size(), 6u) << c.name;
        for (size_t i = 0; i < 6; ++i) EXPECT_NEAR(got[i], c.transform[i], 1e-9) << c.name << " " << i;
        camera->clearDrawStack();
    }
}

// A sprite of a subclass, which draws through the virtual steps that a plain sprite skips.
class SubclassedSprite : public OrbSprite {};

// A scratch point of a subclass: its setters must still run, and it snaps what they store.
class SnappingPoint : public OrbBasePoint {
public:
    double set_x(double value) override { return x = std::round(value * 4) / 4; }
    double set_y(double value) override { return y = std::round(value * 4) / 4; }
};

// What one draw leaves behind: the batch, the sprite's scratch values and whether they went back
// to their pools.
std::vector<double> drawn(OrbSprite& sprite, OrbCamera& camera) {
    sprite.draw();
    std::vector<double> out;
    if (const auto& item = camera._headTiles) {
        out = item->rects;
        out.insert(out.end(), item->transforms.begin(), item->transforms.end());
        for (const uint32_t tint : item->tints) out.push_back(tint);
    }
    const OrbMatrix& m = *sprite._matrix;
    out.insert(out.end(), {sprite._rect->x, sprite._rect->y, sprite._rect->width, sprite._rect->height,
                           sprite._point->x, sprite._point->y, sprite._scaledOrigin->x, sprite._scaledOrigin->y, m.a,
                           m.b, m.c, m.d, m.tx, m.ty, double(sprite._rect->_inPool),
                           double(sprite._scaledOrigin->_inPool)});
    camera.clearDrawStack();
    return out;
}

// A plain sprite draws in one pass; a subclass takes the separate virtual steps. Both must leave
// the same doubles behind, bit for bit, through turns that change and come back. A plain sprite
// whose scratch values are points or rectangles the draw also reads, or go back to their pool,
// must draw as the steps do too.
TEST_F(SpriteDraw, PlainSpritesDrawAsSubclassesDo) {
    struct Case {
        const char* name;
        double x, angle, scaleX, scaleY, offsetX, scroll;
        std::optional<bool> pixelPerfect;
        bool flipX, snappingPoints;
        uint32_t color;
        bool pixelPerfectPosition = false;
        double bakedRotationAngle = 0;
        // Makes scratch values of the sprite shared with what its draw reads.
        void (*share)(OrbSprite&, OrbCamera&) = nullptr;
    };
    const Case cases[] = {
        {"plain", 10, 0, 1, 1, 0, 0, std::nullopt, false, false, 0xFFFFFF},
        {"turned, tinted", 10.3, 33.3, 1, 1, 0, 0, std::nullopt, false, false, 0xFF8040},
        {"turned backwards, scaled", 20.6, -170, 2.5, 0.75, 1.5, 0, std::nullopt, false, false, 0xFFFFFF},
        {"mirrored by its scale", 30, 250, -1.5, -2, 0, 0, false, false, false, 0x40C0FF},
        {"flipped, snapped, scrolled", 12.7, 91, 1, 1, -2.25, 7.5, true, true, false, 0xFFFFFF},
        {"unsnapped, scrolled", 12.7, 359.5, 1.25, 1, 0, -3.3, false, false, false, 0xFFFFFF},
        {"untransformed, snapped", 8.5, 0, 1, 1, 0, 0, true, false, false, 0xFFFFFF},
        {"scratch points of a subclass", 14.1, 45, 1.5, 1.5, 0.3, 2.2, false, false, true, 0xFF8040},
        {"placed on whole pixels, scrolled", 10.6, 33, 1, 1, 0.4, 2.5, std::nullopt, false, false, 0xFFFFFF, true},
        {"pre-rotated", 10.3, 100, 1.5, 1, 0, 0, std::nullopt, false, false, 0xFFFFFF, false, 45},
        {"scaled origin that is the origin", 10.3, 33.3, 2, 0.5, 1, 1.5, std::nullopt, false, false, 0xFFFFFF, false, 0,
         [](OrbSprite& s, OrbCamera&) { s._scaledOrigin = s.origin; }},
        {"screen point that is the scroll factor", 10.3, 33.3, 1, 1, 0, 4, std::nullopt, false, false, 0xFFFFFF,
         false, 0, [](OrbSprite& s, OrbCamera&) { s._point = s.scrollFactor; }},
        {"screen point that is the camera's scroll", 10.3, 33.3, 1, 1, 0, 1.5, std::nullopt, false, false, 0xFFFFFF,
         false, 0, [](OrbSprite& s, OrbCamera& c) { s._point = c.scroll; }},
        {"one point for both scratch points", 10.3, 200, -1, 1, 0, 0, std::nullopt, false, false, 0xFFFFFF, false, 0,
         [](OrbSprite& s, OrbCamera&) { s._point = s._scaledOrigin.ref(); }},
        {"screen point that is the frame's size, flipped", 10.3, 60, 1, 1, 0, 0, std::nullopt, true, false, 0xFFFFFF,
         false, 0, [](OrbSprite& s, OrbCamera&) { s._point = s.drawnFrame()->sourceSize; }},
        {"bounds kept in the frame's rectangle", 10.3, 60, 1, 1, 0, 0, std::nullopt, false, false, 0xFF8040, false, 0,
         [](OrbSprite& s, OrbCamera&) { s._rect = s.drawnFrame()->frame; }},
        {"weak scratch rectangle and origin", 10.3, 60, 1, 1, 0, 0, std::nullopt, false, false, 0xFFFFFF, false, 0,
         [](OrbSprite& s, OrbCamera&) { s._rect->_weak = s._scaledOrigin->_weak = true; }},
    };
    for (const Case& c : cases) {
        rt::Ref<OrbSprite> sprites[] = {halves(), rt::make<SubclassedSprite>()};
        sprites[1]->set_pixels(sprites[0]->get_pixels());
        std::vector<double> results[2];
        for (int i = 0; i < 2; ++i) {
            OrbSprite& sprite = *sprites[i];
            sprite.set_x(c.x);
            sprite.set_y(5.5);
            sprite.scale->set(c.scaleX, c.scaleY);
            sprite.offset->set_x(c.offsetX);
            sprite.scrollFactor->set(0.5, 1);
            sprite.set_pixelPerfectRender(c.pixelPerfect);
            sprite.set_flipX(c.flipX);
            sprite.set_color(c.color);
            if (c.snappingPoints) {
                sprite._point = rt::make<SnappingPoint>();
                sprite._scaledOrigin = rt::make<SnappingPoint>();
            }
            sprite.pixelPerfectPosition = c.pixelPerfectPosition;
            sprite.bakedRotationAngle = c.bakedRotationAngle;
            camera->scroll->set(c.scroll, 0);
            if (c.share) c.share(sprite, *camera);
            for (const double angle : {c.angle, c.angle + 90, c.angle}) {
                sprite.set_angle(angle);
                const auto got = drawn(sprite, *camera);
                results[i].insert(results[i].end(), got.begin(), got.end());
            }
        }
        ASSERT_EQ(results[0].size(), results[1].size()) << c.name;
        for (size_t k = 0; k < results[0].size(); ++k)
            EXPECT_EQ(std::bit_cast<uint64_t>(results[0][k]), std::bit_cast<uint64_t>(results[1][k]))
                << c.name << " " << k << ": " << results[0][k] << " " << results[1][k];
    }
    camera->scroll->set(0, 0);
}

// A plain sprite's update calls its own setters directly; a subclass goes through the virtual
// ones. Both must move alike, bit for bit, signed zeros and the limits included.
TEST_F(SpriteDraw, PlainSpritesMoveAsSubclassesDo) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        double x, angle, elapsed;
        double velocity[2], acceleration[2], drag[2], maxVelocity[2];
        double angularVelocity, angularAcceleration, angularDrag, maxAngular;
        bool moves, snappingVelocity;
    };
    const Case cases[] = {
        {"still, at signed zeros", -0.0, -0.0, 1 / 60.0, {0, -0.0}, {0, 0}, {0, 0}, {10000, 10000}, 0, 0, 0, 10000, true, false},
        {"still, an endless step", 5, 10, inf, {0, 0}, {0, 0}, {0, 0}, {10000, 10000}, 0, 0, 0, 10000, true, false},
        {"moving", 3.25, 0, 1 / 60.0, {30.5, -12.25}, {0, 0}, {0, 0}, {10000, 10000}, 0, 0, 0, 10000, true, false},
        {"accelerating to the limit", 0, 0, 0.1, {15, -5}, {500, -700}, {0, 0}, {20, 10}, 0, 0, 0, 10000, true, false},
        {"dragged to a stop", 1, 0, 0.1, {3, -3}, {0, 0}, {400, 400}, {10000, 10000}, 0, 0, 0, 10000, true, false},
        {"pushed by a negative drag", 1, 0, 0.1, {0, 0}, {0, 0}, {-50, 0}, {10000, 10000}, 0, 0, 0, 10000, true, false},
        {"turning", 0, 350, 0.25, {0, 0}, {0, 0}, {0, 0}, {10000, 10000}, 90, 30, 10, 100, true, false},
        {"not moving", 2, 45, 0.1, {7, 7}, {1, 1}, {0, 0}, {10000, 10000}, 5, 0, 0, 10000, false, false},
        {"a velocity of a subclass", 0, 0, 0.1, {1.3, -2.6}, {0.7, 0}, {0, 0}, {10000, 10000}, 0, 0, 0, 10000, true, true},
    };
    for (const Case& c : cases) {
        rt::Ref<OrbSprite> sprites[] = {halves(), rt::make<SubclassedSprite>()};
        std::vector<double> results[2];
        for (int i = 0; i < 2; ++i) {
            OrbSprite& sprite = *sprites[i];
            sprite.set_x(c.x);
            sprite.set_y(-c.x);
            sprite.set_angle(c.angle);
            if (c.snappingVelocity) sprite.velocity = rt::make<SnappingPoint>();
            sprite.velocity->set(c.velocity[0], c.velocity[1]);
            sprite.acceleration->set(c.acceleration[0], c.acceleration[1]);
            sprite.drag->set(c.drag[0], c.drag[1]);
            sprite.maxVelocity->set(c.maxVelocity[0], c.maxVelocity[1]);
            sprite.angularVelocity = c.angularVelocity;
            sprite.angularAcceleration = c.angularAcceleration;
            sprite.angularDrag = c.angularDrag;
            sprite.maxAngular = c.maxAngular;
            sprite.set_moves(c.moves);
            for (int step = 0; step < 3; ++step) {
                sprite.touching = OrbObject::FLOOR;
                sprite._angleChanged = false;
                sprite.update(c.elapsed);
                results[i].insert(results[i].end(),
                                  {sprite.x, sprite.y, sprite.angle, sprite.angularVelocity, sprite.velocity->x,
                                   sprite.velocity->y, sprite.last->x, sprite.last->y, double(sprite.touching),
                                   double(sprite.wasTouching), double(sprite._angleChanged)});
            }
        }
        ASSERT_EQ(results[0].size(), results[1].size()) << c.name;
        for (size_t k = 0; k < results[0].size(); ++k)
            EXPECT_EQ(std::bit_cast<uint64_t>(results[0][k]), std::bit_cast<uint64_t>(results[1][k]))
                << c.name << " " << k << ": " << results[0][k] << " " << results[1][k];
    }
}

TEST_F(SpriteDraw, FacingFlipsTheDrawnFrame) {
    auto sprite = halves();
    sprite->setFacingFlip(OrbDirectionFlags::LEFT, true, false);
    sprite->set_facing(OrbDirectionFlags::LEFT);
    sprite->draw();
    EXPECT_EQ(quadTransforms(*camera)[0], -1);
}

TEST_F(SpriteDraw, NothingIsDrawnWhenTransparentOffScreenOrOnHiddenCameras) {
    auto sprite = halves();
    sprite->set_alpha(0);
    sprite->dirty = true;
    sprite->draw();
    EXPECT_FALSE(camera->_headOfDrawStack);
    EXPECT_TRUE(sprite->dirty);

    sprite->set_alpha(0.001);
    sprite->draw();
    EXPECT_TRUE(camera->_headOfDrawStack);
    camera->clearDrawStack();

    sprite->set_x(-4);  // right edge on the view's left edge
    sprite->draw();
    EXPECT_FALSE(camera->_headOfDrawStack);

    sprite->set_x(0);
    camera->visible = false;
    sprite->draw();
    EXPECT_FALSE(camera->_headOfDrawStack);
}

TEST_F(SpriteDraw, ClipRectCutsTheDrawnFrame) {
    window();
    auto sprite = halves();
    sprite->setPosition(4, 4);
    sprite->set_clipRect(OrbRect::get(0, 0, 2, 2));  // the red half only
    sprite->draw();
    auto frame = rendered();
    EXPECT_TRUE(near(frame->getPixel32(5, 5), 0xFFFF0000));
    EXPECT_TRUE(near(frame->getPixel32(7, 5), 0xFF000000));
    camera->clearDrawStack();

    // Later frame changes keep clipping; a clip outside the frame draws nothing.
    sprite->clipRect->x = 10;
    sprite->resetFrame();
    EXPECT_EQ(sprite->drawnFrame()->type, OrbFrame::TYPE_EMPTY);
    sprite->draw();
    EXPECT_FALSE(camera->_headOfDrawStack);
}

TEST_F(SpriteDraw, SpriteWithoutGraphicShowsThePlaceholder) {
    DefaultAssets assets;
    auto sprite = rt::make<OrbSprite>();
    sprite->draw();
    ASSERT_TRUE(sprite->graphic);
    EXPECT_EQ(sprite->graphic->key, OrbSprite::PLACEHOLDER_KEY);
}

// A sprite that missed the placeholder asks for it again once something the lookup reads has
// changed: it then shows it, or raises its absence.
TEST_F(SpriteDraw, MissedPlaceholderIsLookedUpAgainAfterAChange) {
    struct Case {
        const char* change;
        std::function<void()> apply;
        bool raises;
    };
    const std::vector<Case> cases = {
        {"its library is registered", [] { EXPECT_TRUE(platform::Assets::loadLibrary("default", kDefaultManifest)); }, false},
        {"a graphic is cached under its key",
         [] { OrbG::bitmap->add(rt::Value(rt::make<platform::BitmapData>(2, 2, true, 0xFFFFFFFF)), false, OrbSprite::PLACEHOLDER_KEY); },
         false},
        {"a missing asset is raised", [] { LogStyle::ERROR->throwException = true; }, true},
    };
    ASSERT_FALSE(platform::Assets::getLibrary("default"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        auto sprite = rt::make<OrbSprite>();
        sprite->draw();
        sprite->draw();
        EXPECT_FALSE(sprite->graphic);
        c.apply();
        if (c.raises) {
            EXPECT_THROW(sprite->draw(), rt::Error);
        } else {
            sprite->draw();
            EXPECT_TRUE(sprite->graphic && sprite->graphic->key == OrbSprite::PLACEHOLDER_KEY);
        }
        LogStyle::ERROR->throwException = false;
        platform::Assets::unloadLibrary("default");
        OrbG::bitmap->reset();
    }
}

TEST_F(SpriteDraw, DestroyedGraphicIsReplacedKeepingTheHitbox) {
    DefaultAssets assets;
    auto sprite = halves();
    sprite->setSize(30, 20);
    sprite->graphic->destroy();
    sprite->draw();
    EXPECT_EQ(sprite->graphic->key, OrbSprite::PLACEHOLDER_KEY);
    EXPECT_EQ(sprite->get_width(), 30);
    EXPECT_EQ(sprite->get_height(), 20);
}

TEST_F(SpriteDraw, FramePixelsCarryFlipsAndColourAndCanBeDrawn) {
    auto sprite = halves();
    sprite->set_flipX(true);
    sprite->set_alpha(0.5);
    sprite->drawFrame();
    ASSERT_TRUE(sprite->framePixels);
    EXPECT_FALSE(sprite->dirty);
    EXPECT_TRUE(near(sprite->framePixels->getPixel32(0, 0), 0x800000FF));
    EXPECT_TRUE(near(sprite->framePixels->getPixel32(3, 1), 0x80FF0000));

    // Drawing from the frame pixels: the drawn frame becomes theirs.
    sprite->set_useFramePixels(true);
    ASSERT_TRUE(sprite->_frameGraphic);
    EXPECT_EQ(sprite->_frameGraphic->bitmap, sprite->framePixels);
    EXPECT_EQ(sprite->drawnFrame()->parent, sprite->_frameGraphic);
    sprite->set_frame(sprite->frame);
    EXPECT_FALSE(sprite->_frameGraphic);
    EXPECT_EQ(sprite->drawnFrame()->parent, sprite->graphic);
    sprite->drawFrame();  // the same bitmap, repainted
    EXPECT_FALSE(sprite->framePixels->disposed());
    EXPECT_TRUE(near(sprite->framePixels->getPixel32(0, 0), 0x800000FF));
    sprite->destroy();  // and with it the graphic of its frame pixels
}

}  // namespace
