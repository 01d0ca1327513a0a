/*
 * Checks the state an OrbSprite keeps, without opening the fixture's window or reading drawn
 * pixels back. Graphics come from the shared OrbG::bitmap cache, so several tests follow a
 * graphic's key and useCount as sprites take it up and let it go; the fixture empties that cache
 * after each test, which lets the exact keys and counts hold. Some parts of a sprite are made only
 * when first read, so the order of reads and writes inside a test matters. Tests of the setters
 * clear `dirty` by hand first, then look whether the call raised it.
 */
#include <gtest/gtest.h>

#include "SpriteFixture.h"
#include "orb/graphics/frames/OrbImageFrame.h"
#include "orb/util/OrbDirectionFlags.h"
#include "runtime/ClassInfo.h"
#include "runtime/Weak.h"

namespace {

using SpriteModel = SpriteFixture;

// A collection of `count` frames of 8×4, side by side, cut from a fresh graphic.
rt::Ref<OrbFramesCollection> strip(int32_t count) {
    // The last argument asks for a graphic of its own, so two strips of equal size never share one
    // useCount.
    auto graphic = OrbG::bitmap->create(8 * count, 4, 0xFF00FF00, true);
    auto collection = rt::make<OrbFramesCollection>(graphic, OrbFrameCollectionType::USER);
    // Frame i starts at x = 8 * i, so strip(3) has frames at 0, 8 and 16. Later tests tell the
    // frames apart by that x alone.
    for (int32_t i = 0; i < count; ++i) collection->addSpriteSheetFrame(OrbRect::get(8 * i, 0, 8, 4));
    return collection;
}

TEST_F(SpriteModel, NewSpriteDefaults) {
    // The default is static and read during construction, so it is raised just for this one sprite
    // and put back at once; left on, it would reach sprites made by later tests.
    OrbSprite::defaultAntialiasing = true;
    auto sprite = rt::make<OrbSprite>(3, 4);
    OrbSprite::defaultAntialiasing = false;
    EXPECT_EQ(sprite->x, 3);
    EXPECT_EQ(sprite->y, 4);
    EXPECT_TRUE(sprite->antialiasing);
    EXPECT_FALSE(sprite->useFramePixels);  // tile rendering
    EXPECT_EQ(sprite->facing, OrbDirectionFlags::RIGHT);
    EXPECT_EQ(sprite->color, 0xFFFFFFu);
    EXPECT_EQ(sprite->scale->x, 1);
    EXPECT_EQ(sprite->scale->y, 1);
    EXPECT_FALSE(sprite->graphic);
    EXPECT_FALSE(sprite->drawnFrame());
    EXPECT_EQ(sprite->get_numFrames(), 0);
    EXPECT_TRUE(sprite->_angleChanged);
    EXPECT_EQ(sprite->_cosAngle, 1);
}

// The parts a sprite makes only when first used read, by name, as they did when the sprite
// made them with itself: motion points at rest and the largest velocity, blank scratch, an
// identity matrix, a neutral colour transform, an empty facing table; each read gives the same
// object.
TEST_F(SpriteModel, PartsMadeOnFirstUseReadAsIfMadeWithTheSprite) {
    auto sprite = rt::make<OrbSprite>();
    const rt::Value v(sprite);
    const struct {
        const char* field;
        double x, y;
    } points[] = {{"velocity", 0, 0}, {"acceleration", 0, 0}, {"drag", 0, 0}, {"maxVelocity", 10000, 10000},
                  {"_scaledOrigin", 0, 0}, {"_flashPoint", 0, 0}, {"_flashPointZero", 0, 0},
                  {"last", 0, 0},          {"_point", 0, 0}};
    for (const auto& c : points) {
        // This first read makes the part through property access. The getField read at the end of
        // the loop must then find that same object, so both ways in share one instance.
        const rt::Value read = rt::getProperty(v, c.field);
        // The table mixes two point classes. The cast to the wrong class gives null, so exactly
        // one of these pointers is expected to be set, and the checks below read from that one.
        const auto* point = read.as<OrbBasePoint>();
        const auto* flash = read.as<platform::PointObject>();
        ASSERT_TRUE(point || flash) << c.field;
        EXPECT_EQ(point ? point->x : flash->x, c.x) << c.field;
        EXPECT_EQ(point ? point->y : flash->y, c.y) << c.field;
        EXPECT_FALSE(point && point->_inPool) << c.field;
        EXPECT_EQ(rt::getField(v, c.field).rawObject(), read.rawObject()) << c.field;
    }
    const auto* matrix = rt::getField(v, "_matrix").as<OrbMatrix>();
    ASSERT_TRUE(matrix);
    EXPECT_EQ(std::vector<double>({matrix->a, matrix->b, matrix->c, matrix->d, matrix->tx, matrix->ty}),
              std::vector<double>({1, 0, 0, 1, 0, 0}));
    const auto* box = rt::getField(v, "_rect").as<OrbRect>();
    ASSERT_TRUE(box);
    EXPECT_EQ(std::vector<double>({box->x, box->y, box->width, box->height}), std::vector<double>({0, 0, 0, 0}));
    const auto* tint = rt::getField(v, "colorTransform").as<platform::ColorTransformObject>();
    ASSERT_TRUE(tint);
    EXPECT_EQ(std::vector<double>({tint->redMultiplier, tint->greenMultiplier, tint->blueMultiplier,
                                   tint->alphaMultiplier, tint->redOffset, tint->alphaOffset}),
              std::vector<double>({1, 1, 1, 1, 0, 0}));
    // The tint was already made by the read above, so comparing addresses shows that a second read
    // does not make another.
    EXPECT_EQ(rt::getField(v, "colorTransform").rawObject(), tint);
    const rt::IntMap* flips = rt::getField(v, "_facingFlip").asIntMap();
    ASSERT_TRUE(flips);
    EXPECT_EQ(flips->size(), 0u);

    // It moves as one made with its motion points.
    sprite->set_moves(true);
    sprite->velocity->set(10, 0);
    // With no acceleration or drag, half a second at velocity 10 moves x from 0 to 10 * 0.5 = 5.
    sprite->update(0.5);
    EXPECT_DOUBLE_EQ(sprite->x, 5);
    // Made again by the initialiser: new objects on the next use.
    const rt::Value before = rt::getField(v, "velocity");
    // `before` still holds the old velocity here, so its address can't be reused by a new object
    // and the comparison of addresses below is sound.
    sprite->initMotionVars();
    EXPECT_NE(rt::getField(v, "velocity").rawObject(), before.rawObject());
    EXPECT_EQ(sprite->velocity->x, 0);
}

TEST_F(SpriteModel, MakeGraphicKeysAndSharing) {
    auto a = rt::make<OrbSprite>(), b = rt::make<OrbSprite>();
    a->makeGraphic(10, 5);
    b->makeGraphic(10, 5);
    // The key is built from width, height and colour, with the colour written as a signed number:
    // the default white 0xFFFFFFFF becomes -1.
    EXPECT_EQ(a->graphic->key, "10x5:-1");
    EXPECT_EQ(a->graphic, b->graphic);
    EXPECT_EQ(a->graphic->useCount, 2);

    // Same size and colour as before, but the unique flag gives b a separate graphic. Its use of
    // the shared one is given up, which takes that count from 2 to 1.
    b->makeGraphic(10, 5, 0xFFFFFFFF, true);
    EXPECT_NE(b->graphic, a->graphic);
    EXPECT_EQ(a->graphic->useCount, 1);
    // A key given by the caller is used as it is, in place of the one built from size and colour.
    b->makeGraphic(3, 3, 0xFF00FF00, false, std::string("mine"));
    EXPECT_EQ(b->graphic->key, "mine");
    EXPECT_EQ(b->graphic->bitmap->getPixel32(2, 2), 0xFF00FF00u);
}

TEST_F(SpriteModel, CreatedByNameWithAGraphicSource) {
    auto bitmap = rt::make<platform::BitmapData>(6, 2);
    const rt::Value args[] = {5, 6, rt::Value(bitmap)};
    // Construction by class name takes the same arguments as the C++ constructor: x, y, then the
    // graphic source. `made` is what keeps the sprite alive, as `sprite` below is a plain pointer.
    const rt::Value made = rt::ClassInfo::byName("orb.OrbSprite")->construct(args);
    auto* sprite = made.as<OrbSprite>();
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->x, 5);
    EXPECT_EQ(sprite->get_pixels(), bitmap);
    EXPECT_EQ(sprite->frameWidth, 6);
    EXPECT_EQ(sprite->get_width(), 6);
}

TEST_F(SpriteModel, MissingAssetLeavesTheSpriteAsItWas) {
    auto sprite = solid(4, 4);
    const auto graphic = sprite->graphic;
    // The call returns the sprite itself even when the asset can't be found, so chained calls go
    // on working on the old graphic.
    EXPECT_EQ(sprite->loadGraphic(rt::Value("no/such/image.png")), sprite.get());
    EXPECT_EQ(sprite->graphic, graphic);
}

TEST_F(SpriteModel, FramesSetTheHelpers) {
    auto sprite = solid(20, 10);
    EXPECT_EQ(sprite->frameWidth, 20);
    EXPECT_EQ(sprite->frameHeight, 10);
    EXPECT_EQ(sprite->get_width(), 20);
    EXPECT_EQ(sprite->get_height(), 10);
    // The origin is the middle of the frame: 20 / 2 = 10 across and 10 / 2 = 5 down.
    EXPECT_EQ(sprite->origin->x, 10);
    EXPECT_EQ(sprite->origin->y, 5);
    EXPECT_EQ(sprite->_halfSize->x, 10);
    EXPECT_EQ(sprite->_flashRect->width, 20);
    EXPECT_EQ(sprite->_flashRect2->height, 10);
    // Drawing uses a working copy and not the collection's own frame, which other sprites may hold
    // as well.
    EXPECT_NE(sprite->drawnFrame(), sprite->frame.get());
    EXPECT_EQ(sprite->drawnFrame()->frame->width, 20);
}

TEST_F(SpriteModel, FrameSwitching) {
    auto sprite = rt::make<OrbSprite>();
    sprite->set_frames(strip(3));
    EXPECT_EQ(sprite->get_numFrames(), 3);
    const auto second = sprite->frames->frames[1];
    // Cleared so that the check below sees the flag raised by set_frame and not one left over from
    // set_frames.
    sprite->dirty = false;
    EXPECT_EQ(sprite->set_frame(second), second);
    EXPECT_TRUE(sprite->dirty);
    EXPECT_EQ(sprite->drawnFrame()->frame->x, 8);

    // Null picks the first frame and keeps the frame size.
    sprite->frameWidth = 99;
    // 99 is a marker no frame has. Had the null call measured the frame again, the width would be
    // back at 8.
    EXPECT_EQ(sprite->set_frame(nullptr), sprite->frames->frames[0]);
    EXPECT_EQ(sprite->frameWidth, 99);
    EXPECT_EQ(sprite->drawnFrame()->frame->x, 0);

    // An empty collection shows nothing new; the working copy stays.
    const auto copy = sprite->drawnFrame();
    sprite->set_frames(rt::make<OrbFramesCollection>(OrbG::bitmap->create(2, 2, 0xFF000000, true),
                                                     OrbFrameCollectionType::USER));
    EXPECT_FALSE(sprite->frame);
    EXPECT_EQ(sprite->drawnFrame(), copy);
    EXPECT_EQ(sprite->drawnFrame()->frame->width, 8);
}

// The drawn copy is made when first read, by name or by the class, and is the copy of the frame
// last set: whatever `frame` was given by plain access since, and in the one object the sprite
// keeps for it. A clipped frame is cut at once.
TEST_F(SpriteModel, DrawnFrameIsTheCopyOfTheFrameLastSet) {
    const rt::Name name("_frame");
    for (const rt::Access access : {rt::Access::Plain, rt::Access::Property}) {
        auto sprite = rt::make<OrbSprite>();
        sprite->set_frames(strip(3));
        const rt::Value self(sprite);
        const rt::Value first = rt::getMember(self, name, access);
        ASSERT_TRUE(first.as<OrbFrame>());
        EXPECT_EQ(first.as<OrbFrame>()->frame->x, 0);

        sprite->set_frame(sprite->frames->frames[2]);
        // Two frames are set with no read between them, so only the later one may show in the
        // copy.
        sprite->set_frame(sprite->frames->frames[1]);
        // Plain access writes the field without running set_frame. The copy must therefore still
        // come from the second frame, at x = 8, and not from this third one at x = 16.
        rt::setMember(self, "frame", rt::Value(sprite->frames->frames[2]), rt::Access::Plain);
        const rt::Value second = rt::getMember(self, name, access);
        EXPECT_EQ(second.rawObject(), first.rawObject());
        EXPECT_EQ(second.as<OrbFrame>()->frame->x, 8);

        // Written by name, the copy stands until a frame is set again.
        const auto other = rt::make<OrbFrame>(sprite->graphic);
        rt::setMember(self, name, rt::Value(other), access);
        EXPECT_EQ(sprite->drawnFrame(), other.get());

        sprite->set_clipRect(OrbRect::get(2, 0, 4, 4));
        // Reads the field directly, as drawnFrame() could make the copy on demand and hide a cut
        // that was put off.
        EXPECT_EQ(sprite->_frame->frame->width, 4);
        EXPECT_EQ(sprite->drawnFrame()->frame->x, 2);
    }
}

TEST_F(SpriteModel, FrameWithoutFramesChangesNothing) {
    auto sprite = rt::make<OrbSprite>();
    sprite->dirty = false;
    EXPECT_FALSE(sprite->set_frame(nullptr));
    EXPECT_FALSE(sprite->dirty);
    EXPECT_FALSE(sprite->drawnFrame());
}

TEST_F(SpriteModel, DestroyReleasesTheGraphicAndThePoints) {
    auto keeper = solid(4, 4);
    auto sprite = rt::make<OrbSprite>();
    // The keeper's use means the graphic outlives the sprite's destroy and its count can still be
    // read. Setting the frames afterwards adds no further use, hence the count of 2.
    sprite->set_graphic(keeper->graphic);
    sprite->set_frames(keeper->frames);
    const auto graphic = keeper->graphic;
    ASSERT_EQ(graphic->useCount, 2);
    // Taken right before destroy, so the difference counts only the points destroy gives back.
    // Reading a part such as `velocity` earlier in this test would make one more point and change
    // the expected total.
    const int32_t pooled = OrbBasePoint::pool()->get_length();
    sprite->destroy();
    EXPECT_EQ(graphic->useCount, 1);
    EXPECT_FALSE(sprite->graphic);
    EXPECT_FALSE(sprite->colorTransform);
    // offset, origin, scale and _halfSize (the scaled origin, never drawn, was never made); the
    // object's scroll factor (its motion points, last position and screen point, never used,
    // were never made); the working frame's source size and offset.
    EXPECT_EQ(OrbBasePoint::pool()->get_length(), pooled + 4 + 1 + 2);
}

TEST_F(SpriteModel, ColourAndAlphaMakeTheColorTransform) {
    struct Case {
        uint32_t color;
        double alpha;
        bool used;
        double red, green, blue, alphaMultiplier;
    };
    // Each colour multiplier is its byte over 255: 0x00FF8000 gives 255 / 255 = 1, 128 / 255 and
    // 0. The top byte never reaches the multipliers, so 0x33000000 gives 0 for all three.
    const Case cases[] = {
        {0xFFFFFF, 1, false, 1, 1, 1, 1},
        {0xFFFFFFFF, 1, true, 1, 1, 1, 1},  // the top byte counts in the comparison only
        {0xFFFFFF, 0.25, true, 1, 1, 1, 0.25},
        {0x00FF8000, 1, true, 1, 128 / 255.0, 0, 1},
        {0x33000000, 0.5, true, 0, 0, 0, 0.5},
    };
    for (const Case& c : cases) {
        auto sprite = rt::make<OrbSprite>();
        // In the first case both setters get the values a new sprite already has, so the transform
        // read below is the neutral one and stays unused.
        sprite->set_color(c.color);
        sprite->set_alpha(c.alpha);
        const platform::ColorTransform& t = *sprite->colorTransform;
        EXPECT_EQ(sprite->useColorTransform, c.used) << std::hex << c.color;
        EXPECT_DOUBLE_EQ(t.redMultiplier, c.red) << std::hex << c.color;
        EXPECT_DOUBLE_EQ(t.greenMultiplier, c.green) << std::hex << c.color;
        EXPECT_DOUBLE_EQ(t.blueMultiplier, c.blue) << std::hex << c.color;
        EXPECT_DOUBLE_EQ(t.alphaMultiplier, c.alphaMultiplier) << std::hex << c.color;
    }
}

TEST_F(SpriteModel, AlphaIsClampedAndComparedUnclamped) {
    auto sprite = rt::make<OrbSprite>();
    EXPECT_EQ(sprite->set_alpha(-3), 0);
    EXPECT_EQ(sprite->set_alpha(1.5), 1);
    EXPECT_EQ(sprite->alpha, 1);
    sprite->dirty = false;
    sprite->set_alpha(1.5);  // differs from the stored 1: updates again
    EXPECT_TRUE(sprite->dirty);
    sprite->dirty = false;
    // 1 equals the stored alpha and 0xFFFFFF the stored colour, so neither setter does any work
    // and the flag stays down.
    sprite->set_alpha(1);
    sprite->set_color(0xFFFFFF);
    EXPECT_FALSE(sprite->dirty);
}

TEST_F(SpriteModel, SetColorTransform) {
    auto sprite = rt::make<OrbSprite>();
    sprite->setColorTransform(0.5, 1, 1, 1);
    // The colour is rebuilt from the multipliers: 0.5 * 255 = 127.5 rounds up to 128, which is
    // 0x80, and the other two give 0xFF.
    EXPECT_EQ(sprite->color, 0x80FFFFu);
    EXPECT_TRUE(sprite->useColorTransform);

    sprite->setColorTransform(1, 1, 1, 1, 0, 0, 0, 10);
    EXPECT_EQ(sprite->color, 0xFFFFFFu);
    EXPECT_FALSE(sprite->useColorTransform);  // an alpha offset alone
    EXPECT_EQ(sprite->colorTransform->alphaOffset, 10);

    // Colour and alpha are clamped to 0..1 before they are stored: red 2 becomes 0xFF, green -1
    // becomes 0x00 and alpha 3 becomes 1. The transform itself keeps the raw numbers.
    sprite->setColorTransform(2, -1, 1, 3, 0, 0, 5);
    EXPECT_EQ(sprite->color, 0xFF00FFu);
    EXPECT_EQ(sprite->alpha, 1);
    EXPECT_EQ(sprite->colorTransform->redMultiplier, 2);  // kept unclamped
    EXPECT_EQ(sprite->colorTransform->alphaMultiplier, 3);
    EXPECT_TRUE(sprite->useColorTransform);
}

TEST_F(SpriteModel, ClipRectIsRoundedInPlace) {
    auto sprite = solid(20, 20);
    // Each value is rounded on its own, halves going up: 0.4 to 0, 0.6 to 1, 10.5 to 11 and 9.49
    // to 9. The caller's own rectangle is changed, so one shared between sprites changes for all
    // of them.
    auto rect = OrbRect::get(0.4, 0.6, 10.5, 9.49);
    EXPECT_EQ(sprite->set_clipRect(rect), rect);
    EXPECT_EQ(sprite->clipRect, rect);
    EXPECT_EQ(rect->x, 0);
    EXPECT_EQ(rect->y, 1);
    EXPECT_EQ(rect->width, 11);
    EXPECT_EQ(rect->height, 9);
    sprite->set_clipRect(nullptr);
    EXPECT_FALSE(sprite->clipRect);
}

TEST_F(SpriteModel, FacingAppliesItsFlips) {
    auto sprite = rt::make<OrbSprite>();
    sprite->setFacingFlip(OrbDirectionFlags::LEFT, true, false);
    sprite->setFacingFlip(OrbDirectionFlags::DOWN, false, true);
    sprite->set_facing(OrbDirectionFlags::LEFT);
    EXPECT_TRUE(sprite->flipX);
    EXPECT_FALSE(sprite->flipY);
    // The multiplier follows the flip: -1 while the sprite is flipped along that axis.
    EXPECT_EQ(sprite->_facingHorizontalMult, -1);
    sprite->set_facing(OrbDirectionFlags::UP);  // no entry: flips stay
    EXPECT_EQ(sprite->facing, OrbDirectionFlags::UP);
    EXPECT_TRUE(sprite->flipX);
    sprite->set_facing(OrbDirectionFlags::DOWN);
    // An entry sets both flips, so the horizontal flip left from LEFT is cleared here as well as
    // the vertical one being set.
    EXPECT_FALSE(sprite->flipX);
    EXPECT_TRUE(sprite->flipY);
    EXPECT_EQ(sprite->_facingVerticalMult, -1);
}

TEST_F(SpriteModel, FlipMarksDirtyOnlyOnChange) {
    auto sprite = rt::make<OrbSprite>();
    sprite->dirty = false;
    // Both flips start as false, so these calls pass the values already held.
    sprite->set_flipX(false);
    sprite->set_flipY(false);
    EXPECT_FALSE(sprite->dirty);
    sprite->set_flipY(true);
    EXPECT_TRUE(sprite->dirty);
}

TEST_F(SpriteModel, PixelsReplaceTheGraphic) {
    auto bitmap = rt::make<platform::BitmapData>(7, 3, true, 0xFF0000FF);
    auto a = rt::make<OrbSprite>(), b = rt::make<OrbSprite>();
    EXPECT_FALSE(a->get_pixels());
    a->set_pixels(bitmap);
    EXPECT_EQ(a->graphic->key, "pixels");
    EXPECT_EQ(a->get_pixels(), bitmap);
    EXPECT_EQ(a->frameWidth, 7);
    // Setting pixels also replaces the frames with the graphic's own image frame, which is where
    // the frame width of 7 comes from.
    EXPECT_EQ(a->frames, a->graphic->get_imageFrame());
    b->set_pixels(bitmap);  // found in the cache
    EXPECT_EQ(b->graphic, a->graphic);
    EXPECT_EQ(a->graphic->useCount, 2);
}

// A sprite freed without `destroy` (as a script drops one) gives up its use of its graphic: the
// cache's clearing of unused graphics then frees one that only it used, and keeps one shared.
TEST_F(SpriteModel, ASpriteFreedWithoutDestroyGivesUpItsGraphic) {
    // A weak reference, so that watching the graphic doesn't itself keep it alive.
    rt::Weak<OrbGraphic> own;
    const rt::Ref<OrbSprite> keeper = rt::make<OrbSprite>();
    keeper->makeGraphic(4, 4, 0xFF445566);
    {
        const rt::Ref<OrbSprite> unique = rt::make<OrbSprite>(), sharing = rt::make<OrbSprite>();
        unique->makeGraphic(6, 6, 0xFF102030, true);
        sharing->makeGraphic(4, 4, 0xFF445566);
        own = rt::Weak<OrbGraphic>(unique->graphic);
        ASSERT_EQ(keeper->graphic->useCount, 2);
    }
    EXPECT_EQ(keeper->graphic->useCount, 1);
    // At a count of 0 the graphic still exists, because freeing the sprite only gives up its use.
    // It goes when clearUnused runs.
    ASSERT_TRUE(own.get());
    EXPECT_EQ(own.get()->useCount, 0);
    OrbG::bitmap->clearUnused();
    EXPECT_FALSE(own.get());
    ASSERT_TRUE(keeper->graphic->bitmap);
    EXPECT_EQ(keeper->graphic->bitmap->getPixel32(1, 1), 0xFF445566u);
}

TEST_F(SpriteModel, SameGraphicIsNotCountedTwice) {
    auto sprite = solid(2, 2);
    // This reference keeps the object readable after the sprite lets go of it, for the last check.
    const auto graphic = sprite->graphic;
    sprite->set_graphic(graphic);
    EXPECT_EQ(graphic->useCount, 1);
    // Setting null drops the last use, and here the graphic is destroyed at once, without a call
    // to clearUnused.
    sprite->set_graphic(nullptr);
    EXPECT_TRUE(graphic->get_isDestroyed());
}

}  // namespace
