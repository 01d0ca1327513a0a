/*
 * Draws shapes onto small sprites and reads single pixels back, so that placement, default
 * arguments, fills, outlines, clipping and blending show as exact colours. Many probes sit just
 * inside and just outside an edge, which exposes a shift of one pixel. The style arguments are
 * records that the draw calls also write defaults into, so a record used for two calls carries
 * state from the first to the second. Shapes are recorded in the static `flashGfx`, which the
 * tests share.
 */
#include <gtest/gtest.h>

#include "../sprite/SpriteFixture.h"
#include "orb/math/OrbPoint.h"
#include "orb/util/OrbSpriteUtil.h"
#include "platform/geom/RectangleObject.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"
#include "runtime/Record.h"

using SpriteUtilDrawTest = SpriteFixture;
using S = OrbSpriteUtil;

namespace {

constexpr uint32_t WHITE = 0xFFFFFFFF, RED = 0xFFFF0000, BLACK = 0xFF000000, GREEN = 0xFF00FF00, CLEAR = 0;

struct Probe {
    int x, y;
    uint32_t argb;
};

void expectPixels(const rt::Ref<OrbSprite>& sprite, std::initializer_list<Probe> probes, const char* what) {
    for (const Probe& p : probes)
        EXPECT_EQ(sprite->get_pixels()->getPixel32(p.x, p.y), p.argb)
            << what << " at " << p.x << "," << p.y << std::hex;
}

// A sprite with a transparent graphic of its own, marked clean so a draw shows in `dirty`.
rt::Ref<OrbSprite> canvas(int32_t width, int32_t height, uint32_t color = CLEAR) {
    auto sprite = rt::make<OrbSprite>();
    sprite->makeGraphic(width, height, color, true);
    sprite->dirty = false;
    return sprite;
}

S::Style style(std::initializer_list<std::pair<rt::Name, rt::Value>> fields) { return rt::make<rt::Record>(fields); }

}  // namespace

TEST_F(SpriteUtilDrawTest, ShapesLandInTheSpritesBitmap) {
    // None of the draw lambdas captures anything, which is what lets them convert to a plain
    // function pointer.
    struct Case {
        const char* name;
        void (*draw)(const rt::Ref<OrbSprite>&);
        std::initializer_list<Probe> probes;
    };
    // A centre coordinate of -1 stands for the middle of the frame: "circle at x 10" passes y -1
    // and lands on y 30, so radius 5 reaches up to row 25 and leaves row 24 clear.
    const Case cases[] = {
        // Centre (50, 30) and radius 30 on a 100 × 60 frame, white, no outline.
        {"default circle", [](const rt::Ref<OrbSprite>& s) { S::drawCircle(s); },
         {{50, 30, WHITE}, {50, 0, WHITE}, {21, 30, WHITE}, {19, 30, CLEAR}, {81, 30, CLEAR}, {5, 5, CLEAR}}},
        {"circle at x 10", [](const rt::Ref<OrbSprite>& s) { S::drawCircle(s, 10, -1, 5); },
         {{10, 30, WHITE}, {10, 25, WHITE}, {10, 24, CLEAR}, {16, 30, CLEAR}, {50, 30, CLEAR}}},
        {"line, white and one pixel", [](const rt::Ref<OrbSprite>& s) { S::drawLine(s, 0, 5.5, 40, 5.5); },
         {{10, 5, WHITE}, {39, 5, WHITE}, {10, 4, CLEAR}, {10, 6, CLEAR}, {45, 5, CLEAR}}},
        {"thick red line",
         [](const rt::Ref<OrbSprite>& s) {
             // Thickness 3 around y 20.5 spans 19 to 22, which fills exactly rows 19, 20 and 21.
             S::drawLine(s, 10, 20.5, 40, 20.5, style({{"thickness", 3.0}, {"color", int32_t(RED)}}));
         },
         {{20, 19, RED}, {20, 20, RED}, {20, 21, RED}, {20, 18, CLEAR}, {20, 22, CLEAR}}},
        {"filled polygon",
         [](const rt::Ref<OrbSprite>& s) {
             // The slanted edge runs along x + y = 20. Pixel (17, 1) has its centre at a sum of 19
             // and is filled; (12, 12) has 25 and is not.
             auto points = rt::make<rt::Array>(std::initializer_list<rt::Value>{
                 rt::Value(OrbPoint::get(0, 0)), rt::Value(OrbPoint::get(20, 0)), rt::Value(OrbPoint::get(0, 20))});
             S::drawPolygon(s, points, GREEN);
         },
         {{2, 2, GREEN}, {17, 1, GREEN}, {1, 17, GREEN}, {12, 12, CLEAR}, {18, 18, CLEAR}}},
        {"triangle", [](const rt::Ref<OrbSprite>& s) { S::drawTriangle(s, 0, 0, 10, RED); },
         {{5, 1, RED}, {5, 8, RED}, {1, 8, RED}, {1, 1, CLEAR}, {9, 1, CLEAR}, {5, 10, CLEAR}}},
        {"quadratic curve, no fill", [](const rt::Ref<OrbSprite>& s) { S::drawCurve(s, 0, 40.5, 20, 40.5, 40, 40.5); },
         {{20, 40, WHITE}, {20, 39, CLEAR}}},
        {"fill colour 0 fills nothing", [](const rt::Ref<OrbSprite>& s) { S::drawRect(s, 0, 0, 100, 60, 0); },
         {{10, 10, CLEAR}, {90, 50, CLEAR}}},
        {"two shapes both stay",
         [](const rt::Ref<OrbSprite>& s) {
             S::drawRect(s, 0, 0, 10, 10, RED);
             // The second draw must add to the bitmap without wiping it or replaying over the
             // first rectangle.
             S::drawRect(s, 20, 0, 10, 10, GREEN);
         },
         {{5, 5, RED}, {25, 5, GREEN}, {15, 5, CLEAR}}},
        {"ellipse", [](const rt::Ref<OrbSprite>& s) { S::drawEllipse(s, 0, 0, 40, 20, RED); },
         {{20, 10, RED}, {1, 10, RED}, {1, 1, CLEAR}}},
        {"round rect", [](const rt::Ref<OrbSprite>& s) { S::drawRoundRect(s, 0, 0, 20, 20, 12, 12, RED); },
         {{10, 10, RED}, {0, 10, RED}, {0, 0, CLEAR}}},
        {"round rect, one round corner",
         [](const rt::Ref<OrbSprite>& s) { S::drawRoundRectComplex(s, 0, 0, 20, 20, 8, 0, 0, 0, RED); },
         {{0, 0, CLEAR}, {19, 0, RED}, {0, 19, RED}, {19, 19, RED}}},
    };
    for (const Case& c : cases) {
        // A new canvas for each case keeps pixels and the `dirty` flag of one shape from
        // satisfying the checks of the next.
        auto sprite = canvas(100, 60);
        c.draw(sprite);
        expectPixels(sprite, c.probes, c.name);
        EXPECT_TRUE(sprite->dirty) << c.name;
    }
}

TEST_F(SpriteUtilDrawTest, LineStylesTakeTheirDefaultsInThePlaceTheyAreUsed) {
    // A colour only: the rectangle's outline is red and one pixel thick, around a white fill.
    auto sprite = canvas(20, 20);
    auto red = style({{"color", int32_t(RED)}});
    // The half-pixel corner centres the outline on whole pixels: an edge at x 2.5 covers column 2
    // alone, and the far edge at 12.5 covers column 12.
    S::drawRect(sprite, 2.5, 2.5, 10, 10, WHITE, red);
    expectPixels(sprite, {{2, 6, RED}, {12, 6, RED}, {6, 2, RED}, {3, 6, WHITE}, {6, 6, WHITE}, {1, 6, CLEAR}}, "red");
    // The caller's own record has been completed: the fields it lacked now hold the defaults.
    EXPECT_EQ(red->get("thickness").toFloat(), 1);
    EXPECT_EQ(red->get("pixelHinting"), rt::Value(false));
    EXPECT_EQ(red->get("miterLimit").toFloat(), 3);

    // No colour: black around a rectangle (the record keeps no colour), white along a line, which
    // writes white into the record.
    auto plain = style({});
    sprite = canvas(20, 20);
    // The rectangle has to come before the line. The line stores white in `plain`, and a rectangle
    // drawn after it would find that colour instead of falling back to black.
    S::drawRect(sprite, 2.5, 2.5, 10, 10, WHITE, plain);
    expectPixels(sprite, {{2, 6, BLACK}}, "black outline");
    EXPECT_TRUE(plain->get("color").isNull());
    S::drawLine(sprite, 0, 15.5, 20, 15.5, plain);
    expectPixels(sprite, {{5, 15, WHITE}}, "white line");
    // Colours sit in the record as signed 32-bit integers, so white is stored as -1 and is cast
    // back before comparing.
    EXPECT_EQ(uint32_t(plain->get("color").toInt()), WHITE);

    EXPECT_EQ(uint32_t(S::getDefaultLineStyle()->get("color").toInt()), WHITE);
}

TEST_F(SpriteUtilDrawTest, DrawStylesClipBlendAndRecordSmoothing) {
    auto sprite = canvas(20, 20, 0xFF808080);
    // The clip spans 0 to 5 on both axes, so pixel 4 is the last one drawn and pixel 5 keeps the
    // grey.
    auto clip = style({{"clipRect", rt::Value(rt::make<platform::RectangleObject>(0, 0, 5, 5))}});
    S::drawRect(sprite, 0, 0, 20, 20, RED, nullptr, clip);
    expectPixels(sprite, {{4, 4, RED}, {5, 5, 0xFF808080}, {4, 10, 0xFF808080}}, "clip");
    // The draw style is completed in place too: `smoothing` was not given and is now false.
    EXPECT_EQ(clip->get("smoothing"), rt::Value(false));

    auto add = style({{"blendMode", rt::Convert<platform::BlendMode>::toValue(platform::BlendMode::ADD)}});
    S::drawRect(sprite, 10, 10, 10, 10, RED, nullptr, add);
    // Adding red to the 0x80 grey saturates the red channel at 0xFF and leaves green and blue at
    // 0x80.
    expectPixels(sprite, {{15, 15, 0xFFFF8080}}, "add");
    // The blend mode may also be given as its name. Multiplying 0x80 grey by pure green keeps 0x80
    // in green and brings red and blue to 0.
    S::drawRect(sprite, 10, 0, 5, 5, 0xFF00FF00, nullptr, style({{"blendMode", "multiply"}}));
    expectPixels(sprite, {{12, 2, 0xFF008000}}, "multiply by name");
}

TEST_F(SpriteUtilDrawTest, PolygonListComesBackAsItWasGiven) {
    auto sprite = canvas(20, 20);
    const rt::Value a(OrbPoint::get(1.5, 1.5)), b(OrbPoint::get(15.5, 1.5)), c(OrbPoint::get(1.5, 15.5));
    auto points = rt::make<rt::Array>(std::initializer_list<rt::Value>{a, b, c});
    // A fill colour of 0 leaves the outline alone on the bitmap, so the probes see nothing but the
    // segments.
    S::drawPolygon(sprite, points, 0, style({{"color", int32_t(RED)}}));
    ASSERT_EQ(points->items.size(), 3u);
    // These compare with the very values put in, in their old order, since the caller may go on
    // using the list after the draw.
    EXPECT_EQ(points->items[0], a);
    EXPECT_EQ(points->items[1], b);
    EXPECT_EQ(points->items[2], c);
    // Two segments: the open outline does not run back from the last vertex to the first.
    expectPixels(sprite, {{8, 1, RED}, {8, 8, RED}, {1, 8, CLEAR}}, "open outline");

    // A vertex that is no point fails at its line; the first vertex is back at the front anyway.
    points->items.insert(points->items.begin() + 1, rt::Value(3));
    EXPECT_THROW(S::drawPolygon(sprite, points), rt::Error);
    // No entry is lost when the draw stops partway: the three points and the inserted number are
    // all still there.
    ASSERT_EQ(points->items.size(), 4u);
    EXPECT_EQ(points->items[0], a);
}

TEST_F(SpriteUtilDrawTest, FillReplacesEveryPixelAndMarksTheSpriteUnlessItShowsItsFramePixels) {
    auto sprite = canvas(4, 4, 0xFF123456);
    // The half-transparent red must come back unchanged. Blending it over the opaque blue-grey
    // would give a mixed, opaque colour instead.
    S::fill(sprite, 0x80FF0000);
    expectPixels(sprite, {{0, 0, 0x80FF0000}, {3, 3, 0x80FF0000}}, "fill");
    EXPECT_TRUE(sprite->dirty);

    sprite->dirty = false;
    // The frame pixels are now the same bitmap that the fill writes to, and in that case `dirty`
    // has to stay false.
    sprite->framePixels = sprite->get_pixels();
    S::fill(sprite, RED);
    EXPECT_FALSE(sprite->dirty);
    sprite->framePixels = nullptr;

    EXPECT_THROW(S::fill(nullptr, RED), rt::Error);
}

TEST_F(SpriteUtilDrawTest, ReachableByNameWithDefaults) {
    const rt::Value util(rt::ClassInfo::byName("orb.util.OrbSpriteUtil"));
    ASSERT_FALSE(util.isNull());
    auto sprite = canvas(10, 10);
    const rt::Value args[] = {rt::Value(sprite)};
    // Only the sprite is passed, so the call by name has to supply the remaining defaults: centre
    // (5, 5) and radius 5 on a 10 × 10 frame, which leaves the corner clear.
    EXPECT_EQ(rt::callMethod(util, "drawCircle", args), rt::Value(sprite));
    expectPixels(sprite, {{5, 5, WHITE}, {0, 0, CLEAR}}, "circle by name");
    EXPECT_TRUE(rt::getField(util, "flashGfx").as<platform::Graphics>());
    // A null sprite where a default centre is needed fails before anything is recorded.
    S::flashGfx->clear();
    EXPECT_THROW(S::drawCircle(nullptr), rt::Error);
    EXPECT_TRUE(S::flashGfx->empty());
}
