/*
 * Checks how a sprite cuts a sheet into frames and which of them it then shows. The animation
 * controller holds an index into the sprite's frames; `frame` is the one picked, while
 * drawnFrame() is what gets drawn, with any clip applied. Tests load small sheets made in memory,
 * advance time with update() or set the index directly, and compare both. The pre-rotated tests
 * also depend on the graphic cache, where the key decides whether two sprites share a sheet.
 */
#include <gtest/gtest.h>

#include "../animation/AnimatedSprite.h"
#include "SpriteFixture.h"
#include "orb/animation/OrbAnimationController.h"
#include "runtime/Array.h"
#include "runtime/Error.h"

namespace {

using SpriteAnimation = SpriteFixture;

// Builds the runtime array that the controller takes as a frame list.
rt::Ref<rt::Array> indices(std::initializer_list<int32_t> items) {
    auto list = rt::make<rt::Array>();
    for (int32_t i : items) list->items.push_back(i);
    return list;
}

// A sheet of `width`×`height` whose pixel (x, 0) has the blue value x.
rt::Ref<platform::BitmapData> sheet(int width, int height) {
    auto bitmap = rt::make<platform::BitmapData>(width, height, true, 0xFF000000);
    // The column number is written into the low byte, so it stays a pure blue value only for
    // widths up to 256.
    for (int x = 0; x < width; ++x) bitmap->setPixel32(x, 0, 0xFF000000u | uint32_t(x));
    return bitmap;
}

TEST_F(SpriteAnimation, AnimatedSheetsAreCutIntoFrames) {
    struct Case {
        int width, height, frameWidth, frameHeight;
        int frames, expectedWidth, expectedHeight;
    };
    // A frame side of 0 asks for a derived one. In the second row the height 64 is capped at the
    // width 16, giving 64 / 16 = 4 frames; in the fourth, 64 / 8 columns by 16 / 4 rows give 32.
    const Case cases[] = {
        {64, 16, 0, 0, 4, 16, 16},  // square frames of the height
        {16, 64, 0, 0, 4, 16, 16},  // width capped at the graphic's
        {64, 16, 8, 0, 16, 8, 8},   // height follows the width
        {64, 16, 8, 4, 32, 8, 4},
        {64, 16, 80, 16, 0, 80, 16},  // larger than the graphic: kept, no whole tile
    };
    for (const Case& c : cases) {
        auto sprite = rt::make<OrbSprite>();
        sprite->loadGraphic(rt::Value(sheet(c.width, c.height)), true, c.frameWidth, c.frameHeight);
        EXPECT_EQ(sprite->get_numFrames(), c.frames) << c.width << "x" << c.height << " " << c.frameWidth;
        if (c.frames == 0) continue;
        EXPECT_EQ(sprite->frameWidth, c.expectedWidth) << c.width << "x" << c.height << " " << c.frameWidth;
        EXPECT_EQ(sprite->frameHeight, c.expectedHeight) << c.width << "x" << c.height << " " << c.frameWidth;
    }
}

TEST_F(SpriteAnimation, FrameSidesLargerThanTheGraphicAreReported) {
    auto sprite = rt::make<OrbSprite>();
    EXPECT_EQ(warningOf([&] { sprite->loadGraphic(rt::Value(sheet(64, 16)), true, 80, 16); }),
              "frameWidth:80 is larger than the graphic's width:64");
    // The width 16 fits, so the height alone is reported.
    EXPECT_EQ(warningOf([&] { sprite->loadGraphic(rt::Value(sheet(64, 16)), true, 16, 20); }),
              "frameHeight:20 is larger than the graphic's height:16");
    // A frame exactly as large as the graphic is allowed.
    EXPECT_EQ(warningOf([&] { sprite->loadGraphic(rt::Value(sheet(64, 16)), true, 64, 16); }), "");
}

TEST_F(SpriteAnimation, UpdateAdvancesTheAnimation) {
    auto sprite = rt::make<OrbSprite>();
    sprite->loadGraphic(rt::Value(sheet(40, 10)), true);
    // The list leaves out frame 1, so a position in the animation and an index into the sheet
    // cannot be confused.
    sprite->animation->add("walk", indices({0, 2, 3}), 10);
    sprite->animation->play("walk");
    EXPECT_EQ(sprite->frame, sprite->frames->frames[0]);
    // At 10 frames a second each lasts 0.1 s, so 0.15 s moves on by one entry, to sheet frame 2.
    // Frames are 10 wide, which puts it at x 20.
    sprite->update(0.15);
    EXPECT_EQ(sprite->frame, sprite->frames->frames[2]);
    EXPECT_EQ(sprite->drawnFrame()->frame->x, 20);
}

TEST_F(SpriteAnimation, NewFramesClearTheAnimationsUnlessKept) {
    auto sprite = rt::make<OrbSprite>();
    sprite->loadGraphic(rt::Value(sheet(40, 10)), true);
    sprite->animation->add("walk", indices({0, 1, 2, 3}), 10);
    sprite->animation->play("walk", false, true);  // reversed: 3, 2, ...
    sprite->update(0.15);
    ASSERT_EQ(sprite->animation->frameIndex, 2);

    auto other = rt::make<OrbSprite>();
    // Also four square frames (80 / 20), so every index of the animation stays valid on the new
    // sheet.
    other->loadGraphic(rt::Value(sheet(80, 20)), true);
    // This call keeps the animations: name, direction and position survive, and the picture is
    // taken from the new frames at the same index.
    sprite->setFrames(other->frames);
    EXPECT_EQ(sprite->frames, other->frames);
    ASSERT_TRUE(sprite->animation->_curAnim);
    EXPECT_EQ(sprite->animation->get_name(), "walk");
    EXPECT_TRUE(sprite->animation->_curAnim->reversed);
    EXPECT_EQ(sprite->animation->_curAnim->curFrame, 2);
    EXPECT_EQ(sprite->frame, other->frames->frames[2]);
    sprite->update(0.15);
    EXPECT_EQ(sprite->frame, other->frames->frames[1]);

    // The plain setter, even with the very same frames, drops the animations and returns to index
    // 0.
    sprite->set_frames(other->frames);
    EXPECT_FALSE(sprite->animation->exists("walk"));
    EXPECT_FALSE(sprite->animation->_curAnim);
    EXPECT_EQ(sprite->animation->frameIndex, 0);
}

TEST_F(SpriteAnimation, AnimationFlipsInvertTheSpriteFlips) {
    auto sprite = rt::make<OrbSprite>();
    sprite->loadGraphic(rt::Value(sheet(40, 10)), true);
    sprite->animation->add("left", indices({0}), 10, true, true);
    // An added animation has no effect on the flip until it plays.
    EXPECT_FALSE(sprite->checkFlipX());
    sprite->animation->play("left");
    EXPECT_TRUE(sprite->checkFlipX());
    // Each flip inverts the result. The animation's alone gives true, the sprite's on top gives
    // false, and the atlas frame's as a third gives true again.
    sprite->set_flipX(true);
    EXPECT_FALSE(sprite->checkFlipX());
    sprite->drawnFrame()->flipX = true;  // baked into the atlas frame
    EXPECT_TRUE(sprite->checkFlipX());
    EXPECT_FALSE(sprite->checkFlipY());
}

TEST_F(SpriteAnimation, ClipFollowsTheControllersFrame) {
    auto sprite = rt::make<OrbSprite>();
    sprite->loadGraphic(rt::Value(sheet(40, 10)), true);
    sprite->animation->set_frameIndex(3);
    // Frame 3 starts at 3 × 10 = 30. The clip narrows the drawn frame to 5 while its source size
    // stays 10, and `frame` remains the uncut one from the shared collection.
    sprite->set_clipRect(OrbRect::get(0, 0, 5, 10));
    EXPECT_EQ(sprite->frame, sprite->frames->frames[3]);
    EXPECT_EQ(sprite->drawnFrame()->frame->x, 30);
    EXPECT_EQ(sprite->drawnFrame()->frame->width, 5);
    EXPECT_EQ(sprite->drawnFrame()->sourceSize->x, 10);
    sprite->animation->set_frameIndex(1);  // later frame changes are clipped too
    EXPECT_EQ(sprite->drawnFrame()->frame->x, 10);
    EXPECT_EQ(sprite->drawnFrame()->frame->width, 5);
}

TEST_F(SpriteAnimation, CopiesShareTheGraphicAndTheAnimations) {
    struct Subclass : OrbSprite {};
    auto source = rt::make<Subclass>();
    source->loadGraphic(rt::Value(sheet(40, 10)), true);
    source->set_antialiasing(true);
    source->animation->add("idle", indices({1, 2}), 10);
    source->animation->add("run", indices({3}), 10);
    source->animation->play("idle");
    // Moves off the animation's first frame, 1, so that a copy which merely restarted "idle" would
    // be caught.
    source->animation->set_frameIndex(2);
    auto clip = OrbRect::get(0, 0, 4, 4);
    source->set_clipRect(clip);
    const auto graphic = source->graphic;
    // Read before cloning, so the difference below is the copy's own use of the graphic.
    const int32_t uses = graphic->useCount;

    const rt::Ref<OrbSprite> copy = source->clone();
    // Cloning a subclass gives a plain OrbSprite.
    EXPECT_FALSE(dynamic_cast<Subclass*>(copy.get()));
    EXPECT_EQ(copy->graphic, graphic);
    EXPECT_EQ(graphic->useCount, uses + 1);
    EXPECT_EQ(copy->clipRect, clip);
    EXPECT_TRUE(copy->antialiasing);
    // "run" never played, which shows that more than the current animation is copied.
    EXPECT_TRUE(copy->animation->exists("run"));
    EXPECT_EQ(copy->animation->get_name(), "idle");
    EXPECT_EQ(copy->animation->getByName("idle")->frames, source->animation->getByName("idle")->frames);
    EXPECT_EQ(copy->animation->frameIndex, 2);
    EXPECT_EQ(copy->frame, source->frames->frames[2]);
}

TEST_F(SpriteAnimation, PreRotatedSheetsAreCachedAndFollowTheAngle) {
    auto brush = rt::make<platform::BitmapData>(8, 4, true, 0xFFFFFFFF);
    auto sprite = rt::make<OrbSprite>();
    sprite->loadRotatedGraphic(rt::Value(brush), 8, -1, false, false, std::string("arrow"));
    // The key joins the given name, the number of rotations and the flag that enlarges the cells.
    // The flag has to be in it, since the two sheets have cells of different sizes.
    EXPECT_EQ(sprite->graphic->key, "arrow:8:false");
    EXPECT_EQ(sprite->get_numFrames(), 8);
    EXPECT_EQ(sprite->frameWidth, 8);
    // 360 / 8 rotations = 45 degrees a frame, so an angle of 90 shows frame 90 / 45 = 2.
    EXPECT_EQ(sprite->bakedRotationAngle, 45);
    sprite->set_angle(90);
    EXPECT_EQ(sprite->frame, sprite->frames->frames[2]);

    auto again = rt::make<OrbSprite>();
    again->loadRotatedGraphic(rt::Value(brush), 8, -1, false, false, std::string("arrow"));
    // The same key finds the cached sheet instead of drawing it again.
    EXPECT_EQ(again->graphic, sprite->graphic);
    again->loadRotatedGraphic(rt::Value(brush), 8, -1, false, true, std::string("arrow"));
    EXPECT_EQ(again->graphic->key, "arrow:8:true");
    EXPECT_EQ(again->frameWidth, 12);  // 1.5 × the larger side
    EXPECT_EQ(again->get_width(), 8);  // the hitbox keeps the brush's size
    EXPECT_EQ(again->get_height(), 4);
    // The offset centres the hitbox in the 12×12 cell: (12 - 8) / 2 = 2 across and (12 - 4) / 2 =
    // 4 down.
    EXPECT_EQ(again->offset->x, 2);
    EXPECT_EQ(again->offset->y, 4);
    // A count no sheet could hold (a script's number) is an error, not billions of drawings.
    EXPECT_THROW(again->loadRotatedGraphic(rt::Value(brush), 2147483647, -1, false, false, std::string("huge")), rt::Error);
}

TEST_F(SpriteAnimation, PreRotatedFrameOfAStrip) {
    struct Case {
        int32_t index;
        std::string key;
        uint32_t blue;  // of the cell's top-left pixel, from the strip's column
    };
    // The 16×4 strip holds four square cells. Index 5 wraps to 5 - 4 = 1 and so shares the key of
    // index 1; cell 1 starts at column 4 and cell 3 at column 12, the blue values expected.
    const Case cases[] = {{1, "strip:1:4:false", 4}, {5, "strip:1:4:false", 4}, {3, "strip:3:4:false", 12}};
    auto source = OrbG::bitmap->add(rt::Value(sheet(16, 4)), false, std::string("strip"));
    for (const Case& c : cases) {
        auto sprite = rt::make<OrbSprite>();
        // No key is passed, so the name comes from the cached source graphic.
        sprite->loadRotatedGraphic(rt::Value(source), 4, c.index);
        EXPECT_EQ(sprite->graphic->key, c.key) << c.index;
        EXPECT_EQ(sprite->frameWidth, 4) << c.index;
        // The first cell shows the brush unturned, so its top-left pixel is still the first column
        // of the chosen frame.
        EXPECT_EQ(sprite->get_pixels()->getPixel32(0, 0) & 0xFF, c.blue) << c.index;
    }
    // Narrower than high: no frames to wrap into, the index stays.
    auto tall = rt::make<OrbSprite>();
    // 2 / 4 gives zero whole frames, and a remainder by zero is undefined, so index 7 goes into
    // the key as it is.
    tall->loadRotatedGraphic(rt::Value(sheet(2, 4)), 4, 7, false, false, std::string("tall"));
    EXPECT_EQ(tall->graphic->key, "tall:7:4:false");
}

}  // namespace
