#include <gtest/gtest.h>

#include "../sprite/SpriteFixture.h"
#include "orb/addons/display/OrbPieDial.h"
#include "orb/animation/OrbAnimationController.h"
#include "runtime/ClassInfo.h"

namespace {

using PieDial = SpriteFixture;

uint32_t alphaAt(const OrbSprite& dial, int frame, int x, int y) {
    const int side = dial.frameWidth, cols = dial.graphic->width / side;
    return dial.graphic->bitmap->getPixel32(frame % cols * side + x, frame / cols * side + y) >> 24;
}

// A dial of radius 20 has frames of 40 × 40. Frame 0 is the whole disc; 40 frames make 7 rows of
// 6, the two cells after the last empty; half way, a clockwise dial shows its right half and a
// counter-clockwise one its left half.
TEST_F(PieDial, SheetFramesShowTheSweptSector) {
    auto plain = rt::make<OrbPieDial>(0, 0, 20);
    EXPECT_EQ(plain->graphic->width, 6 * 40);
    EXPECT_EQ(plain->graphic->height, 6 * 40);
    EXPECT_EQ(plain->amount, 1);
    EXPECT_EQ(plain->animation->frameIndex, 0);
    EXPECT_EQ(alphaAt(*plain, 0, 20, 20), 0xFFu);
    EXPECT_EQ(alphaAt(*plain, 0, 1, 1), 0u);

    struct Case {
        bool clockwise;
        uint32_t right, left;
    };
    for (const Case& c : {Case{true, 0xFF, 0}, Case{false, 0, 0xFF}}) {
        auto dial = rt::make<OrbPieDial>(0, 0, 20, 0xFFFFFFFF, 40, OrbPieDialShape::CIRCLE, c.clockwise);
        EXPECT_EQ(dial->graphic->width, 6 * 40);
        EXPECT_EQ(dial->graphic->height, 7 * 40);
        dial->set_amount(0.5);
        EXPECT_EQ(dial->animation->frameIndex, 20);
        EXPECT_EQ(alphaAt(*dial, 20, 30, 10), c.right) << c.clockwise;
        EXPECT_EQ(alphaAt(*dial, 20, 30, 30), c.right) << c.clockwise;
        EXPECT_EQ(alphaAt(*dial, 20, 10, 30), c.left) << c.clockwise;
        EXPECT_EQ(alphaAt(*dial, 40, 20, 20), 0u);
        EXPECT_EQ(alphaAt(*dial, 41, 20, 20), 0u);
        dial->set_amount(0.01);
        EXPECT_EQ(dial->animation->frameIndex, 0);
    }
}

TEST_F(PieDial, AmountClampsAndPicksTheFrame) {
    auto dial = rt::make<OrbPieDial>(0, 0, 8, 0xFFFFFFFF, 40);
    struct Case {
        double set, stored;
        int32_t frame;
    };
    for (const Case& c : {Case{0, 0, 0}, Case{-0.5, 0, 0}, Case{1.5, 1, 0}, Case{0.26, 0.26, 10}, Case{0.999, 0.999, 39}}) {
        EXPECT_EQ(dial->set_amount(c.set), c.stored);
        EXPECT_EQ(dial->animation->frameIndex, c.frame) << c.set;
    }
    rt::setProperty(rt::Value(dial), "amount", rt::Value(0.5));
    EXPECT_EQ(dial->animation->frameIndex, 20);
}

// Rings and square frames have holes; equal parameters share one sheet, any difference makes
// another.
TEST_F(PieDial, HolesAndSharedSheets) {
    auto ring = rt::make<OrbPieDial>(0, 0, 40, 0xFFFFFFFF, 40, OrbPieDialShape::CIRCLE, true, 24);
    EXPECT_EQ(ring->graphic->key, "pie_dial_0xFFFFFFFF_40_40_CIRCLE_true_24");
    EXPECT_EQ(alphaAt(*ring, 0, 40, 40), 0u);
    EXPECT_EQ(alphaAt(*ring, 0, 40, 8), 0xFFu);
    auto square = rt::make<OrbPieDial>(0, 0, 10, 0xFF00FF00, 4, OrbPieDialShape::SQUARE, true, 3);
    EXPECT_EQ(alphaAt(*square, 0, 10, 10), 0u);
    EXPECT_EQ(alphaAt(*square, 0, 6, 10), 0xFFu);
    EXPECT_EQ(alphaAt(*square, 0, 0, 0), 0xFFu);
    auto twin = rt::make<OrbPieDial>(5, 5, 40, 0xFFFFFFFF, 40, OrbPieDialShape::CIRCLE, true, 24);
    EXPECT_EQ(twin->graphic, ring->graphic);
    auto wide = rt::make<OrbPieDial>(0, 0, 40, 0xFFFFFFFF, 40, OrbPieDialShape::CIRCLE, true, 50);
    EXPECT_NE(wide->graphic, ring->graphic);
    EXPECT_EQ(alphaAt(*wide, 0, 40, 40), 0xFFu);  // an inner radius beyond the radius makes no hole
}

// Drawn by the GL: a quarter of a clockwise dial covers the top-right quadrant only; at 0
// nothing is drawn.
TEST_F(PieDial, QuarterDialOnScreen) {
    window();
    auto dial = rt::make<OrbPieDial>(10, 4, 16, 0xFFFF0000, 36);
    dial->set_amount(0.25);
    dial->draw();
    auto frame = rendered();
    EXPECT_EQ(frame->getPixel32(10 + 24, 4 + 8), 0xFFFF0000u);
    EXPECT_EQ(frame->getPixel32(10 + 8, 4 + 8), 0xFF000000u);
    EXPECT_EQ(frame->getPixel32(10 + 24, 4 + 24), 0xFF000000u);
    camera->clearDrawStack();
    dial->set_amount(0);
    dial->draw();
    EXPECT_EQ(rendered()->getPixel32(10 + 24, 4 + 8), 0xFF000000u);
}

}  // namespace
