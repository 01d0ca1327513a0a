/*
 * Checks how a bar turns a value into a percentage, and the percentage into clip rectangles for
 * the two fills that share the inner area of its frame. A test hands the bar bounds and a value
 * function, calls update, which reads the function, and then looks at the percentage, the clips
 * and the centre. The frame image written in SetUp fixes the expected sizes.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "StageContent.h"
#include "objects/Bar.h"
#include "orb/math/OrbRect.h"
#include "runtime/Function.h"

namespace {

class BarTest : public StageContent {
protected:
    void SetUp() override {
        StageContent::SetUp();
        image("mods/images/healthBar.png", 601, 19);
    }
    // The function reads through the pointer at each call, so the double has to outlive the bar
    // that holds the function.
    static rt::Value returning(double* value) {
        return rt::Value(rt::makeFunction("value", 0, [value](std::span<const rt::Value>) { return rt::Value(*value); }));
    }
    // x and width of a fill's clip rectangle.
    static std::pair<double, double> clip(const rt::Ref<OrbSprite>& fill) {
        return {fill->clipRect->x, fill->clipRect->width};
    }
};

TEST_F(BarTest, ThePercentageSplitsTheInnerArea) {
    struct Case {
        double value;
        double min;
        double max;
        bool leftToRight;
        double percent;
        double leftWidth;
    };
    // In the first case 25 % of 595 is 148.75, rounded to 149; from right to left, 75 % leaves the
    // same 149 on the left. Values outside the bounds are clamped, and an empty range gives 0
    // rather than NaN.
    const Case cases[] = {
        {0.25, 0, 1, true, 25, 149},  {1.5, 0, 2, false, 75, 149}, {-3, 0, 2, true, 0, 0},
        {9, 0, 2, true, 100, 595},    {1, 1, 1, true, 0, 0},
    };
    for (const Case& c : cases) {
        double value = c.value;
        auto bar = rt::make<Bar>(10, 20, std::nullopt, returning(&value), c.min, c.max);
        bar->set_leftToRight(c.leftToRight);
        bar->update(0);
        EXPECT_DOUBLE_EQ(bar->percent, c.percent) << c.value;
        EXPECT_EQ(clip(bar->leftBar), std::make_pair(3.0, c.leftWidth)) << c.value;
        EXPECT_EQ(clip(bar->rightBar), std::make_pair(3 + c.leftWidth, 595 - c.leftWidth)) << c.value;
        EXPECT_FALSE(std::isnan(bar->barCenter)) << c.value;
    }
}

TEST_F(BarTest, TheInnerAreaLiesThreePixelsInsideTheFrame) {
    auto bar = rt::make<Bar>(10, 20);
    EXPECT_EQ(bar->barWidth, 595);
    EXPECT_EQ(bar->barHeight, 13);
    bar->update(0);
    EXPECT_EQ(bar->percent, 0) << "no value function forces 0";
    EXPECT_EQ(bar->barCenter, 13);
    EXPECT_EQ(bar->leftBar->clipRect->height, 13);

    // An unchanged percentage leaves the clips alone, even after the bar moved.
    bar->set_x(110);
    bar->set_percent(0);
    EXPECT_EQ(bar->barCenter, 13);
    bar->updateBar();
    EXPECT_EQ(bar->barCenter, 113);

    // A disabled bar skips the value function on update, which would otherwise force the 50 back
    // to 0.
    bar->enabled = false;
    bar->set_percent(50);
    bar->update(0);
    EXPECT_EQ(bar->percent, 50);
}

TEST_F(BarTest, ColoursTintEachSide) {
    auto bar = rt::make<Bar>();
    EXPECT_EQ(bar->rightBar->color & 0xFFFFFF, 0u);
    bar->setColors(0xFF00FF00, std::nullopt);
    EXPECT_EQ(bar->leftBar->color & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(bar->rightBar->color & 0xFFFFFF, 0u);
    bar->setColors(std::nullopt, 0xFFFF0000);
    EXPECT_EQ(bar->leftBar->color & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(bar->rightBar->color & 0xFFFFFF, 0xFF0000u);
}

}  // namespace
