/*
 * Checks the OrbColorTransformUtil helpers that write a transform's multipliers and offsets and
 * tell whether they differ from the neutral 1 and 0. One test calls them directly on a plain
 * ColorTransform, the other by name on its runtime object, including the error for a bad argument.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "orb/util/OrbColorTransformUtil.h"
#include "platform/geom/ColorTransformObject.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"

using platform::ColorTransform;
using U = OrbColorTransformUtil;

TEST(ColorTransformUtil, TestsCompareExactlyAgainstNeutralValues) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        double multipliers[4], offsets[4];
        bool rgbMul, rgbaMul, rgbOff, rgbaOff;
    };
    // The RGB tests ignore alpha and the RGBA ones include it, so a row changing alpha alone
    // separates the two. There is no margin: 0.9999999 already counts as a multiplier. NaN is
    // unequal to everything, so it counts as set.
    const Case cases[] = {
        {"neutral", {1, 1, 1, 1}, {0, 0, 0, 0}, false, false, false, false},
        {"alpha multiplier only", {1, 1, 1, 0.5}, {0, 0, 0, 0}, false, true, false, false},
        {"alpha offset only", {1, 1, 1, 1}, {0, 0, 0, -255}, false, false, false, true},
        {"blue multiplier", {1, 1, 0.9999999, 1}, {0, 0, 0, 0}, true, true, false, false},
        {"green offset", {1, 1, 1, 1}, {0, 3, 0, 0}, false, false, true, true},
        {"NaN differs", {nan, 1, 1, 1}, {0, 0, nan, 0}, true, true, true, true},
        {"negative zero equals zero", {1, 1, 1, 1}, {-0.0, -0.0, -0.0, -0.0}, false, false, false, false},
    };
    for (const Case& c : cases) {
        ColorTransform t;
        const auto& m = c.multipliers;
        const auto& o = c.offsets;
        // The nesting relies on setMultipliers returning the transform it was given; with a copy,
        // the offsets would never reach t.
        U::setOffsets(U::setMultipliers(t, m[0], m[1], m[2], m[3]), o[0], o[1], o[2], o[3]);
        EXPECT_EQ(U::hasRGBMultipliers(t), c.rgbMul) << c.what;
        EXPECT_EQ(U::hasRGBAMultipliers(t), c.rgbaMul) << c.what;
        EXPECT_EQ(U::hasRGBOffsets(t), c.rgbOff) << c.what;
        EXPECT_EQ(U::hasRGBAOffsets(t), c.rgbaOff) << c.what;
    }
}

TEST(ColorTransformUtil, SettersWriteUnchangedAndChainByName) {
    const rt::Value cls(rt::ClassInfo::byName("orb.util.OrbColorTransformUtil"));
    auto t = rt::make<platform::ColorTransformObject>();
    // Negative and very large values are used to show that nothing is clamped.
    const std::vector<rt::Value> mul = {rt::Value(t), 2.5, -1, 300, 0.25};
    const rt::Value same = rt::callMethod(cls, "setMultipliers", mul);
    // Comparing pointers proves that the same object comes back.
    EXPECT_EQ(same.as<platform::ColorTransformObject>(), t.get());
    const std::vector<rt::Value> off = {rt::Value(t), -300, 0.5, 1000, -1};
    rt::callMethod(cls, "setOffsets", off);
    const ColorTransform want{2.5, -1, 300, 0.25, -300, 0.5, 1000, -1};
    EXPECT_EQ(static_cast<const ColorTransform&>(*t), want);
    EXPECT_TRUE(rt::callMethod(cls, "hasRGBAOffsets", std::vector<rt::Value>{rt::Value(t)}).toBool());

    // A missing transform, or a value of another class, is the null-object error.
    for (const rt::Value& bad : {rt::Value(), rt::Value(3)}) {
        try {
            rt::callMethod(cls, "hasRGBOffsets", std::vector<rt::Value>{bad});
            // Without this line a call that throws nothing would pass unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const rt::Error& e) {
            EXPECT_STREQ(e.what(), "Null Object Reference");
        }
    }
}
