/*
 * Tests the numeric helpers: rounding, wrapping, clamping, comparison, parity, range mapping,
 * approximate trigonometry, and distances between sprites. Much of it pins down edges, such as
 * reversed or empty ranges, absent limits, NaN, and the smallest integer. Distances are measured
 * between origin points rather than corners, and the sprite and point variants share one table so
 * that they must agree.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>

#include "orb/math/OrbMath.h"
#include "orb/math/OrbRect.h"
#include "runtime/Error.h"
#include "PlacedSprite.h"

namespace {

TEST(OrbMath, RoundDecimal) {
    // Halves round upward, not away from zero: 2.5 gives 3 but -2.5 gives -2. The input 1.005
    // gives 1 because its double lies slightly below the written value, so a hundred times it is
    // still under 100.5. A negative precision behaves like 0 here.
    const struct {
        double value;
        int32_t precision;
        double expected;
    } cases[] = {
        {1.005, 2, 1}, {3.14159, 2, 3.14}, {2.5, 0, 3}, {-2.5, 0, -2}, {2.6, -1, 3}, {1.25, 1, 1.3}, {-1.25, 1, -1.2},
    };
    for (const auto& c : cases) EXPECT_EQ(OrbMath::roundDecimal(c.value, c.precision), c.expected) << c.value;
    // A precision at the end of the integer range (a script's) answers at once, as infinity does.
    EXPECT_TRUE(std::isnan(OrbMath::roundDecimal(1.5, INT32_MAX)));
}

TEST(OrbMath, Wrap) {
    // Both limits belong to the range, so 0 to 9 has ten values and 10 wraps to 0. Reversed limits
    // are accepted with a negative size: for 20 with limits 10 and 0, the size is 0 - 10 + 1 = -9,
    // the remainder of 20 - 10 is 1, and 10 + 1 gives 11.
    const struct {
        int32_t value, min, max, expected;
    } cases[] = {
        {-11, 0, 9, 9}, {10, 0, 9, 0}, {-1, 0, 9, 9}, {12, 0, 9, 2}, {-10, 0, 9, 0},
        {5, 3, 3, 3},   {4, 0, 9, 4},  {20, 10, 0, 11}, {5, 10, 0, 5},
    };
    for (const auto& c : cases) EXPECT_EQ(OrbMath::wrap(c.value, c.min, c.max), c.expected) << c.value;
    try {
        // With limits 5 and 4 the size is 4 - 5 + 1 = 0, so the remainder is undefined and must
        // become a script error instead of a hardware division fault.
        OrbMath::wrap(5, 5, 4);
        ADD_FAILURE() << "wrap over an empty range must raise";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.value().toString(), "Mod by 0 Error.");
    }
}

TEST(OrbMath, BoundsAndComparisons) {
    using std::nullopt;
    EXPECT_EQ(OrbMath::bound(5, nullopt, nullopt), 5);
    EXPECT_EQ(OrbMath::bound(5, 10, nullopt), 10);
    EXPECT_EQ(OrbMath::bound(5, nullopt, 3), 3);
    // When the limits contradict each other the upper one wins: 5 is raised to 10 and then lowered
    // to 3.
    EXPECT_EQ(OrbMath::bound(5, 10, 3), 3);
    EXPECT_TRUE(std::isnan(OrbMath::bound(NAN, 0, 1)));
    // With no limits there is nothing for NaN to fail. Once a limit is given, the comparison with
    // NaN is false and so is the answer.
    EXPECT_TRUE(OrbMath::inBounds(NAN));
    EXPECT_FALSE(OrbMath::inBounds(NAN, 0));
    EXPECT_TRUE(OrbMath::inBounds(1, 1, 1));

    // The sum is clamped at both ends: 8 + 5 stops at 10 and 2 - 5 stops at 0, while a lower limit
    // of -10 lets the -3 through.
    const struct {
        int32_t value, amount, max, min, expected;
    } adds[] = {{8, 5, 10, 0, 10}, {2, -5, 10, 0, 0}, {2, -5, 10, -10, -3}};
    for (const auto& c : adds) EXPECT_EQ(OrbMath::maxAdd(c.value, c.amount, c.max, c.min), c.expected);

    EXPECT_EQ(OrbMath::numericComparison(1, 2), -1);
    EXPECT_EQ(OrbMath::numericComparison(2, 1), 1);
    // NaN is neither smaller nor larger, so it compares as equal to any number; a sort using this
    // comparison cannot place it.
    EXPECT_EQ(OrbMath::numericComparison(NAN, 1), 0);
    // Zero of either sign counts as positive, which is why sameSign accepts 0 with 5 and rejects
    // it with -5.
    EXPECT_EQ(OrbMath::signOf(0), 1);
    EXPECT_EQ(OrbMath::signOf(-0.0), 1);
    EXPECT_TRUE(OrbMath::sameSign(0, 5));
    EXPECT_FALSE(OrbMath::sameSign(0, -5));
    EXPECT_TRUE(OrbMath::equal(1.0, 1.00000005));
    EXPECT_FALSE(OrbMath::equal(1.0, 1.0000002));
    // The fraction is dropped before parity is tested, so 3.7 is odd as 3 and 2.9 is even as 2.
    EXPECT_TRUE(OrbMath::isOdd(3.7));
    EXPECT_TRUE(OrbMath::isOdd(-3));
    EXPECT_TRUE(OrbMath::isEven(2.9));
    // The smallest 32-bit integer has no positive counterpart, so it comes back unchanged and
    // still negative. MIN_VALUE_INT is one higher, which gives it a valid absolute value.
    EXPECT_EQ(OrbMath::absInt(INT32_MIN), INT32_MIN);
    EXPECT_EQ(OrbMath::MIN_VALUE_INT, -2147483647);
}

TEST(OrbMath, RangesAndPoints) {
    EXPECT_EQ(OrbMath::remapToRange(5, 0, 10, 0, 100), 50);
    // Values outside the source range are extrapolated, not clamped: 15 lies one and a half times
    // along 0 to 10, hence 150.
    EXPECT_EQ(OrbMath::remapToRange(15, 0, 10, 0, 100), 150);
    EXPECT_TRUE(OrbMath::pointInCoordinates(10, 10, 0, 0, 10, 10));
    EXPECT_FALSE(OrbMath::pointInCoordinates(NAN, 5, 0, 0, 10, 10));
    EXPECT_TRUE(OrbMath::pointInRectangle(10, 5, {0, 0, 10, 10}));
    EXPECT_TRUE(OrbMath::pointInOrbRect(0, 10, OrbRect::get(0, 0, 10, 10)));
    EXPECT_THROW(OrbMath::pointInOrbRect(0, 0, nullptr), rt::Error);
}

TEST(OrbMath, Decimals) {
    // Whole numbers have no decimals, a minus sign is not counted, and the endless digits of a
    // third stop at 15.
    const struct {
        double n;
        int32_t decimals;
    } cases[] = {{0.25, 2}, {100, 0}, {1.0 / 3, 15}, {1.5e-7, 5}, {1.5, 1}, {-0.125, 3}, {7, 0}};
    for (const auto& c : cases) EXPECT_EQ(OrbMath::getDecimals(c.n), c.decimals) << c.n;
}

TEST(OrbMath, FastTrigonometry) {
    constexpr double pi = std::numbers::pi;
    EXPECT_EQ(OrbMath::fastSin(0), 0);
    EXPECT_NEAR(OrbMath::fastSin(pi / 2), 1, 1e-9);
    EXPECT_NEAR(OrbMath::fastSin(3 * pi / 2), -1, 1e-6);
    // The sweep covers several full turns on both sides of zero, so it also checks that angles are
    // brought back into one period. The wide tolerance reflects that these functions are
    // approximations.
    for (double n = -20; n < 20; n += 0.37) {
        EXPECT_NEAR(OrbMath::fastSin(n), std::sin(n), 0.0011) << n;
        EXPECT_NEAR(OrbMath::fastCos(n), std::cos(n), 0.0011) << n;
    }
}

// Each case measures from sprite a's origin point to sprite b's, and to a point placed there.
TEST(OrbMath, SpriteDistances) {
    // The reported distance is truncated, but the limit is compared with the full one. For an
    // offset of (1.5, 2) the distance is 2.5: it is reported as 2, yet it is not within a limit of
    // 2.5 unless equality is allowed, as it would be if 2 were compared.
    const struct {
        double ax, ay, aox, aoy, bx, by, box, boy;
        int32_t distance;
        double limit;
        bool within, withinOrEqual;
    } cases[] = {
        {0, 0, 0, 0, 3, 4, 0, 0, 5, 5, false, true},             // exactly at the limit
        {0, 0, 0, 0, 1.5, 2, 0, 0, 2, 2.5, false, true},         // 2.5 truncates to 2
        {0, 0, 0, 0, -2.9, 0, 0, 0, 2, 3, true, true},           // truncation toward zero
        {0, 0, 10, 20, 10, 20, 0, 0, 0, 0, false, true},         // origins meet, corners do not
        {0, 0, 0, 0, 0, 0, 30, 40, 50, 49.9, false, false},      // the target's origin counts
        {0, 0, 0, 0, 3, 4, 0, 0, 5, -6, true, true},             // a negative limit acts as its size
        {100, 100, 5, 5, 100, 100, 5, 5, 0, 0.001, true, true},  // same origin point
    };
    for (const auto& c : cases) {
        auto a = placedSprite(c.ax, c.ay, c.aox, c.aoy), b = placedSprite(c.bx, c.by, c.box, c.boy);
        // Corner plus origin gives the point that the sprite variants aim at, so both variants
        // share one expectation.
        const double px = c.bx + c.box, py = c.by + c.boy;
        EXPECT_EQ(OrbMath::distanceBetween(a, b), c.distance) << c.bx << "," << c.by;
        EXPECT_EQ(OrbMath::distanceToPoint(a, OrbBasePoint::get(px, py)), c.distance) << c.bx << "," << c.by;
        for (const bool orEqual : {false, true}) {
            const bool want = orEqual ? c.withinOrEqual : c.within;
            EXPECT_EQ(OrbMath::isDistanceWithin(a, b, c.limit, orEqual), want) << c.bx << "," << c.by << " " << orEqual;
            EXPECT_EQ(OrbMath::isDistanceToPointWithin(a, OrbBasePoint::get(px, py), c.limit, orEqual), want)
                << c.bx << "," << c.by << " " << orEqual;
        }
    }
    auto sprite = placedSprite(0, 0);
    EXPECT_FALSE(OrbMath::isDistanceWithin(sprite, placedSprite(3, 4), 5));  // the default excludes equality
    EXPECT_THROW(OrbMath::distanceBetween(sprite, nullptr), rt::Error);
    EXPECT_THROW(OrbMath::isDistanceWithin(nullptr, sprite, 1), rt::Error);
}

}  // namespace
