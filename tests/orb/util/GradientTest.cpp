/*
 * Checks the gradient helpers from the computed ratios and alphas to the drawn pixels. Drawn
 * colours are mostly tested by a channel being above 200, which leaves room for interpolation.
 */
#include <gtest/gtest.h>

#include "orb/util/OrbGradient.h"

TEST(GradientTest, RatiosAndAlphasPerColourCount) {
    struct Case {
        OrbGradient::Colors colors;
        std::vector<int32_t> ratios;
    };
    // The step is 255 divided by the colour count less one, cut to a whole number. With five
    // colours it is 63, giving 63, 126 and 189, and the last ratio is set to 255 rather than 252.
    // A single colour still gets two ratios.
    const Case cases[] = {
        {{0xFF000000}, {0, 255}},
        {{0xFF000000, 0xFFFFFFFF}, {0, 255}},
        {{1, 2, 3}, {0, 127, 255}},
        {{1, 2, 3, 4}, {0, 85, 170, 255}},
        {{1, 2, 3, 4, 5}, {0, 63, 126, 189, 255}},
    };
    for (const Case& c : cases) EXPECT_EQ(OrbGradient::createGradientMatrix(10, 10, c.colors).ratio, c.ratios);
    const auto g = OrbGradient::createGradientMatrix(10, 10, {0x80FF0000});
    ASSERT_EQ(g.alpha.size(), 1u);
    EXPECT_DOUBLE_EQ(g.alpha[0], 128 / 255.0);
}

TEST(GradientTest, BitmapRowsBandsAndOverlay) {
    const OrbGradient::Colors redToBlue = {0xFFFF0000, 0xFF0000FF};
    // A size of zero is raised to one pixel.
    auto tiny = OrbGradient::createGradientBitmapData(0, 0, redToBlue);
    EXPECT_EQ(tiny->width(), 1);
    EXPECT_EQ(tiny->height(), 1);

    const auto rows = OrbGradient::createGradientArray(4, 10, redToBlue);
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_GT(rows.front() >> 16 & 0xFF, 200u);  // red at the top
    EXPECT_GT(rows.back() & 0xFF, 200u);         // blue at the bottom

    // Ten rows hold two whole bands of four, so rows 8 and 9 are left over.
    const auto banded = OrbGradient::createGradientArray(4, 10, redToBlue, 4);
    EXPECT_EQ(banded[0], banded[3]);  // one band of four rows
    EXPECT_NE(banded[3], banded[4]);
    EXPECT_EQ(banded[8], 0xFF0000FFu);  // rows past the last band take the last colour
    EXPECT_EQ(banded[9], 0xFF0000FFu);

    auto across = OrbGradient::createGradientBitmapData(10, 4, redToBlue, 1, 0);
    EXPECT_GT(across->getPixel32(0, 2) >> 16 & 0xFF, 200u);  // rotation 0: left to right
    EXPECT_GT(across->getPixel32(9, 2) & 0xFF, 200u);

    // The destination starts fully transparent, so a nonzero corner pixel proves that the gradient
    // reached it.
    auto dest = rt::make<platform::BitmapData>(6, 6, true, 0);
    OrbGradient::overlayGradientOnBitmapData(dest, 20, 20, redToBlue);
    EXPECT_NE(dest->getPixel32(5, 5), 0u);  // clamped to the destination, drawn to its edge
}
