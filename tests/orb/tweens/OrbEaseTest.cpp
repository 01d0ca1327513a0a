/*
 * Checks the easing functions, which turn a time between 0 and 1 into a progress value. They are
 * reached in three ways: by name through byName, as fields of the runtime class, and directly in
 * C++. The last test changes static constants that the functions share and puts them back, since
 * later tests in the same process would otherwise see the changed curves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "orb/tweens/OrbEase.h"
#include "runtime/Error.h"
#include "runtime/Function.h"

namespace {

rt::Value easeClass() { return rt::Value(OrbEase::staticClass()); }

// Goes through the function value and not the C++ function, so the lookup and the conversion of
// argument and result are tested too.
double callByName(const std::string& name, rt::Value t) { return rt::callValue(OrbEase::byName(name), t).toFloat(); }

struct EaseCase {
    const char* name;
    double t;
    double expected;
};

TEST(OrbEase, ValuesByFunctionName) {
    // expoIn at 0 is 2 to the power -10, or 0.0009765625, and not 0. Times outside 0 to 1 are not
    // clamped: linear(2) is 2 and quadIn(-1) is 1.
    const EaseCase cases[] = {
        {"expoIn", 0, 0.0009765625},       {"expoOut", 1, 0.9990234375},      {"expoInOut", 0, 0.00048828125},
        {"expoInOut", 1, 0.99951171875},   {"elasticIn", 0, -0.0009765625},   {"elasticOut", 1, 1.0009765625},
        {"backIn", 0.5, -0.0876975},       {"backOut", 0.5, 1.0876975},       {"backInOut", 0.25, -0.04384875},
        {"elasticOut", 0.25, 1.125},       {"elasticIn", 0.75, -0.125},       {"elasticInOut", 0.75, 1.0625},
        {"quadInOut", 0.5, 0.5},           {"quartOut", 0.5, 0.9375},         {"smoothStepIn", 0.5, 0.3125},
        {"smootherStepOut", 0.5, 0.79296875}, {"sineIn", 0.5, 0.2928932188}, {"bounceOut", 0.5, 0.765625},
        {"bounceIn", 0.5, 0.234375},       {"circOut", 0.5, 0.8660254038},    {"expoIn", 0.5, 0.03125},
        {"cubeInOut", 0.25, 0.0625},       {"quintInOut", 0.75, 0.984375},     {"bounceInOut", 0.25, 0.1171875},
        {"linear", 2, 2},                  {"quadIn", -1, 1},
    };
    for (const EaseCase& c : cases) EXPECT_NEAR(callByName(c.name, c.t), c.expected, 1e-10) << c.name << "(" << c.t << ")";
}

TEST(OrbEase, EndsAtZeroAndOneExceptTheOvershootingOnes) {
    // These miss 0 or 1 by 2 to the power -10, or by half of that for expoInOut.
    const std::set<std::string> offEnds = {"expoIn", "expoOut", "expoInOut", "elasticIn", "elasticOut"};
    for (const OrbEase::Named& e : OrbEase::ALL) {
        if (offEnds.count(e.name)) continue;
        EXPECT_NEAR(e.fn(0), 0, 1e-12) << e.name;
        EXPECT_NEAR(e.fn(1), 1, 1e-12) << e.name;
    }
}

TEST(OrbEase, FunctionValuesByName) {
    const rt::Value a = rt::getField(easeClass(), "expoIn");
    const rt::Value b = rt::getField(easeClass(), "expoIn");
    ASSERT_NE(a.asFunction(), nullptr);
    EXPECT_NE(a.rawObject(), b.rawObject());  // a new function value on every read
    EXPECT_EQ(a.asFunction()->name(), "expoIn");
    EXPECT_EQ(rt::callValue(a, rt::Value()).toFloat(), 0.0009765625);  // null counts as 0
    EXPECT_TRUE(OrbEase::byName("noSuchEase").isNull());
    // PI2 is a field of the class but not an ease, so the lookup gives null.
    EXPECT_TRUE(OrbEase::byName("PI2").isNull());

    EXPECT_THROW(rt::setField(easeClass(), "linear", rt::Value(5)), rt::Error);  // functions are not writable
    EXPECT_NE(rt::getField(easeClass(), "linear").asFunction(), nullptr);
}

TEST(OrbEase, ConstantsAreReadOnEveryCall) {
    EXPECT_TRUE(std::isnan(OrbEase::circIn(1.5)));

    rt::setField(easeClass(), "PI2", rt::Value(3.141592653589793));
    // With the constant doubled, sineIn(0.5) is 1 - cos(pi / 2) = 1, where it is normally about
    // 0.293.
    EXPECT_NEAR(OrbEase::sineIn(0.5), 1, 1e-12);
    rt::setField(easeClass(), "PI2", rt::Value());
    EXPECT_EQ(OrbEase::PI2, 0);  // null stores 0
    // Failed expectations above do not end the test, so the restore is still reached.
    OrbEase::PI2 = 3.141592653589793 * 0.5;

    rt::setField(easeClass(), "ELASTIC_AMPLITUDE", rt::Value(0.5));
    // The arcsine of 1 / 0.5 = 2 does not exist, hence not a number; elasticInOut keeps giving
    // numbers.
    EXPECT_TRUE(std::isnan(OrbEase::elasticIn(0.3)));
    EXPECT_TRUE(std::isnan(OrbEase::elasticOut(0.3)));
    EXPECT_FALSE(std::isnan(OrbEase::elasticInOut(0.3)));
    OrbEase::ELASTIC_AMPLITUDE = 1;
}

}  // namespace
