/*
 * Checks how a sprite's pixels are read and changed: lookup under a point, overlap by alpha,
 * colour replacement, stamping, and the frame pixels kept while blitting. The sprites start as one
 * solid colour, so a test needs to change only a pixel or two before it reads the result back. The
 * last test picks the render mode through static flags, which apply beyond the sprite it makes.
 */
#include <gtest/gtest.h>

#include <string>

#include "SpriteFixture.h"
#include "runtime/Error.h"

namespace {

using SpritePixels = SpriteFixture;

TEST_F(SpritePixels, PixelUnderAWorldPoint) {
    // An empty pixel means that the point missed the sprite, while 0 is a value that was read.
    // World (11.5, 22.5) less the position (10, 20) is (1.5, 2.5), which falls in pixel (1, 2).
    struct Case {
        double x, y;
        std::optional<uint32_t> pixel;
    };
    // A 4×4 sprite at (10, 20) whose pixel (1, 2) is red.
    auto sprite = solid(4, 4, 0xFF00FF00);
    sprite->get_pixels()->setPixel32(1, 2, 0xFFFF0000);
    sprite->setPosition(10, 20);
    const Case cases[] = {
        {11.5, 22.5, 0xFFFF0000},
        {10, 20, 0xFF00FF00},
        {14, 21, 0},  // on the right edge: read past the bitmap
        {14.5, 21, std::nullopt},
        {9.9, 21, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sprite->getPixelAt(OrbBasePoint::weak(c.x, c.y)), c.pixel) << c.x << "," << c.y;
    }
    camera->scroll->set(5, 0);
    // Screen x 6.5 plus scroll 5 is world x 11.5, the red pixel of the first case again.
    EXPECT_EQ(sprite->getPixelAtScreen(OrbBasePoint::weak(6.5, 22.5)), 0xFFFF0000u);
}

TEST_F(SpritePixels, OverlapThresholdCountsTheSpritesAlpha) {
    struct Case {
        double alpha;
        int32_t mask;
        bool overlaps;
    };
    // The frame pixels carry the alpha already (255 × 0.5 → 127), and the sprite's alpha counts
    // again: 127 × 0.5.
    const Case cases[] = {{1, 255, true}, {0.5, 255, false}, {0.5, 63, true}, {0.5, 64, false}};
    for (const Case& c : cases) {
        // A new sprite per case, since setting the alpha changes the frame pixels.
        auto sprite = solid(4, 4);
        sprite->set_alpha(c.alpha);
        // An alpha equal to the mask is enough, as 255 against 255 shows.
        EXPECT_EQ(sprite->pixelsOverlapPoint(OrbBasePoint::weak(1, 1), c.mask), c.overlaps) << c.alpha << " " << c.mask;
    }
    auto sprite = solid(4, 4, 0x00FFFFFF);
    EXPECT_FALSE(sprite->pixelsOverlapPoint(OrbBasePoint::weak(1, 1), 0 + 1));
    EXPECT_FALSE(sprite->pixelsOverlapPoint(OrbBasePoint::weak(9, 1), 0));  // outside: no pixel
}

TEST_F(SpritePixels, ReplaceColor) {
    auto sprite = solid(3, 1, 0xFF0000FF);
    sprite->get_pixels()->setPixel32(1, 0, 0xFFFF0000);
    sprite->dirty = false;
    // Without the third argument the colour is still replaced, but no positions come back and
    // `dirty` keeps the value set above.
    EXPECT_FALSE(sprite->replaceColor(0xFF0000FF, 0xFF00FF00));
    EXPECT_FALSE(sprite->dirty);
    EXPECT_EQ(sprite->get_pixels()->getPixel32(0, 0), 0xFF00FF00u);

    const auto positions = sprite->replaceColor(0xFFFF0000, 0xFF000000, true);
    ASSERT_TRUE(positions);
    ASSERT_EQ(positions->items.size(), 1u);
    EXPECT_EQ(positions->items[0].as<OrbBasePoint>()->x, 1);
    EXPECT_TRUE(sprite->dirty);
}

TEST_F(SpritePixels, StampPaintsIntoTheSharedGraphic) {
    auto canvas = solid(8, 8, 0xFF000000), sharing = rt::make<OrbSprite>();
    sharing->loadGraphicFromSprite(canvas);
    auto brush = solid(2, 2, 0xFFFF0000);
    // Covers x 3..4 and y 4..5, so (5, 5) stays black.
    canvas->stamp(brush, 3, 4);
    EXPECT_EQ(sharing->get_pixels()->getPixel32(3, 4), 0xFFFF0000u);
    EXPECT_EQ(sharing->get_pixels()->getPixel32(4, 5), 0xFFFF0000u);
    EXPECT_EQ(sharing->get_pixels()->getPixel32(5, 5), 0xFF000000u);

    // Scaled about the brush's origin: 2×2 around its centre (4, 2) covers 2..6 by 0..4.
    brush->scale->set(2, 2);
    canvas->stamp(brush, 3, 1);
    // This pixel and (5, 3) lie outside the first stamp, so their red comes from the scaled one.
    EXPECT_EQ(canvas->get_pixels()->getPixel32(2, 1), 0xFFFF0000u);
    EXPECT_EQ(canvas->get_pixels()->getPixel32(5, 3), 0xFFFF0000u);
    EXPECT_EQ(canvas->get_pixels()->getPixel32(1, 1), 0xFF000000u);
}

TEST_F(SpritePixels, StampNeedsGraphicsOnBothSides) {
    auto canvas = solid(4, 4), empty = rt::make<OrbSprite>();
    // The sprite without graphics is first the brush, then the target; both give the same message.
    for (auto [target, brush] : {std::pair{canvas, empty}, std::pair{empty, canvas}}) {
        try {
            target->stamp(brush);
            ADD_FAILURE() << "no error";
        } catch (const rt::Error& e) {
            EXPECT_EQ(e.value().toString(), "Cannot stamp to or from a OrbSprite with no graphics.");
        }
    }
}

TEST_F(SpritePixels, UseFramePixelsIsAlwaysOnWhenBlitting) {
    OrbG::renderTile = false;
    OrbG::renderBlit = true;
    auto sprite = rt::make<OrbSprite>();
    // The setter returns the value in force, not the one passed in.
    EXPECT_TRUE(sprite->set_useFramePixels(false));
    EXPECT_TRUE(sprite->useFramePixels);
    // Blitting keeps the frame pixels up to date with every change of frames.
    sprite->makeGraphic(3, 2, 0xFF112233);
    ASSERT_TRUE(sprite->framePixels);
    EXPECT_EQ(sprite->framePixels->getPixel32(2, 1), 0xFF112233u);
    OrbG::renderTile = true;
    OrbG::renderBlit = false;
}

}  // namespace
