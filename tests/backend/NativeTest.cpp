/*
 * Checks the arithmetic that sizes and centres the window, and the flag that marks the scaling as
 * fixed, which scripts can read and clear.
 */
#include <gtest/gtest.h>

#include "backend/Native.h"

// The window's size follows the first display's DPI scale; it is centred on its own display,
// truncated toward zero and never clamped.
TEST(Native, TheWindowScalesWithTheDisplayAndIsCentred) {
    // At 120 DPI the factor is 120/96 = 1.25, so 1280x720 becomes 1600x900. On a 1366 wide display
    // x is (1366 - 1600)/2 = -117. With 1365 it is -117.5, which is still -117, where rounding
    // down would give -118.
    const struct {
        double dpi, boundsWidth, boundsHeight;
        int32_t width, height, x, y;
    } cases[] = {
        {96, 1920, 1080, 1280, 720, 320, 180},    {120, 1366, 768, 1600, 900, -117, -66},
        {144, 2560, 1440, 1920, 1080, 320, 180},  {168, 2240, 1260, 2240, 1260, 0, 0},
        {96, 1365, 768, 1280, 720, 42, 24},       {120, 1365, 768, 1600, 900, -117, -66},
    };
    for (const auto& c : cases) {
        const Native::Placement at = Native::placement(c.dpi, 1280, 720, c.boundsWidth, c.boundsHeight);
        EXPECT_EQ(at.width, c.width) << c.dpi;
        EXPECT_EQ(at.height, c.height) << c.dpi;
        EXPECT_EQ(at.x, c.x) << c.dpi << " " << c.boundsWidth;
        EXPECT_EQ(at.y, c.y) << c.dpi << " " << c.boundsHeight;
    }
}

TEST(Native, FixingTheScaleRunsOnceUntilAScriptResetsIt) {
    const rt::Value native(Native::staticClass());
    // The flag is static, so it is cleared first to let the call take effect.
    Native::fixedScaling = false;
    rt::callMethod(native, "fixScaling", {});
    EXPECT_TRUE(rt::getProperty(native, "fixedScaling").toBool());
    rt::setProperty(native, "fixedScaling", false);
    EXPECT_FALSE(Native::fixedScaling);
    rt::callMethod(native, "registerDPIAware", {});
}
