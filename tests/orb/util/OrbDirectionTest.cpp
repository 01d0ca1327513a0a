/*
 * Checks direction flags and axes as integer values, with their conversions to and from angles,
 * text and booleans. The tables pair an input with its expected results, including values that
 * name no direction or axis, so the fallbacks are pinned down as well.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "orb/util/OrbAxes.h"
#include "orb/util/OrbDirection.h"
#include "orb/util/OrbDirectionFlags.h"
#include "runtime/Error.h"

namespace {

using F = OrbDirectionFlags;

TEST(OrbDirectionFlags, DegreesAndText) {
    // Diagonals lie midway between their two sides, as DOWN with RIGHT gives 45 from 90 and 0. The
    // opposite pair in WALL gives 0. 0x2000 names no direction yet is not NONE, so its text is
    // empty.
    const struct {
        int32_t flags;
        double degrees;
        const char* text;
    } cases[] = {
        {F::RIGHT, 0, "R"},          {F::DOWN, 90, "D"},         {F::UP, -90, "U"},
        {F::LEFT, 180, "L"},         {F::DOWN | F::RIGHT, 45, "R | D"}, {F::DOWN | F::LEFT, 135, "L | D"},
        {F::UP | F::RIGHT, -45, "R | U"}, {F::UP | F::LEFT, -135, "L | U"}, {F::NONE, 0, "NONE"},
        {F::WALL, 0, "L | R"},       {F::ANY, 0, "L | R | U | D"}, {F::CEILING, -90, "U"},
        {0x2000, 0, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(F::get_degrees(c.flags), c.degrees) << c.flags;
        EXPECT_EQ(F::toString(c.flags), c.text) << c.flags;
    }
    // Exact equality on doubles relies on the same order of operations: pi / 180 first, then the
    // degrees.
    EXPECT_EQ(F::get_radians(F::UP | F::LEFT), (std::numbers::pi / 180) * -135);
}

TEST(OrbDirectionFlags, SetOperations) {
    // has wants every flag asked for, so asking for NONE succeeds; hasAny wants one in common, so
    // NONE fails.
    EXPECT_TRUE(F::has(F::LEFT, F::NONE));
    EXPECT_FALSE(F::hasAny(F::ANY, F::NONE));
    EXPECT_FALSE(F::has(F::LEFT, F::WALL));
    EXPECT_TRUE(F::hasAny(F::LEFT, F::WALL));
    EXPECT_EQ(F::without(F::ANY, F::LEFT), 0x1110);
    EXPECT_EQ(F::with(F::LEFT, F::UP), 0x0101);
    EXPECT_EQ(F::fromBools(true, false, false, true), 0x1001);
    EXPECT_EQ(OrbDirection::toString(OrbDirection::UP), "U");
    EXPECT_EQ(OrbDirection::toString(F::WALL), std::nullopt);
}

TEST(OrbAxes, Values) {
    EXPECT_FALSE(OrbAxes::get_x(0x03));
    EXPECT_TRUE(OrbAxes::get_x(OrbAxes::XY));
    EXPECT_TRUE(OrbAxes::get_y(OrbAxes::Y));
    EXPECT_EQ(OrbAxes::toString(0x03), std::nullopt);
    EXPECT_EQ(OrbAxes::toString(OrbAxes::NONE), "none");
    EXPECT_EQ(OrbAxes::fromBools(true, true), OrbAxes::XY);
    EXPECT_EQ(OrbAxes::fromBools(false, true), OrbAxes::Y);

    // Letter case and letter order do not matter, and empty or absent text means no axes.
    const struct {
        std::optional<std::string> text;
        int32_t axes;
    } cases[] = {{"x", OrbAxes::X}, {"Y", OrbAxes::Y}, {"XY", OrbAxes::XY}, {"yx", OrbAxes::XY},
                 {"both", OrbAxes::XY}, {"none", OrbAxes::NONE}, {"", OrbAxes::NONE}, {std::nullopt, OrbAxes::NONE}};
    for (const auto& c : cases) EXPECT_EQ(OrbAxes::fromString(c.text), c.axes) << c.text.value_or("null");
    try {
        OrbAxes::fromString("Z");
        ADD_FAILURE();
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.value().toString(), "Invalid axes value: Z");
    }
}

}  // namespace
