/*
 * Tests angle wrapping, unit conversion, polar and cartesian coordinates, and the angles from a
 * sprite to another sprite or to a point. Angles follow screen coordinates, where y grows
 * downward, so positive angles turn clockwise and up is -90 degrees. The sprite cases run the
 * radian and degree variants over one table, which makes them agree with each other as well as
 * with the expected value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "orb/math/OrbAngle.h"
#include "orb/util/OrbDirectionFlags.h"
#include "runtime/Error.h"
#include "PlacedSprite.h"

namespace {

constexpr double kPi = std::numbers::pi;

TEST(OrbAngle, WrapAngle) {
    // Both ends of the range are kept as they are, so a half turn retains the sign of its input:
    // 540 - 360 gives 180 and -540 + 360 gives -180. One degree past the end jumps across, 181 -
    // 360 = -179.
    const struct {
        double angle, expected;
    } cases[] = {
        {180, 180}, {-180, -180}, {181, -179}, {540, 180}, {-540, -180}, {725, 5}, {-725, -5}, {720, 0},
        {-360, 0},  {90.5, 90.5}, {360.25 + 3600, 0.25},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OrbAngle::wrapAngle(c.angle), c.expected) << c.angle;
        // Negative zero compares equal to zero and would pass the check above, so the sign bit is
        // tested separately. An input of -360 is the case that could produce it.
        EXPECT_FALSE(std::signbit(OrbAngle::wrapAngle(c.angle)) && c.expected == 0) << c.angle;
    }
    // Angles far beyond stepping range still land in range.
    const double huge = OrbAngle::wrapAngle(1e300);
    EXPECT_TRUE(huge >= -180 && huge <= 180) << huge;
    // An infinite angle has no remainder within a turn, so the result is NaN rather than some
    // value in range.
    EXPECT_TRUE(std::isnan(OrbAngle::wrapAngle(INFINITY)));
    EXPECT_TRUE(std::isnan(OrbAngle::wrapAngle(-INFINITY)));
    EXPECT_TRUE(std::isnan(OrbAngle::wrapAngle(NAN)));
}

TEST(OrbAngle, Conversions) {
    EXPECT_EQ(OrbAngle::get_TO_DEG(), 57.29577951308232);
    EXPECT_EQ(OrbAngle::get_TO_RAD(), 0.017453292519943295);
    EXPECT_EQ(OrbAngle::asDegrees(kPi), 180);
    EXPECT_EQ(OrbAngle::asRadians(180), kPi);
    EXPECT_EQ(OrbAngle::angleFromOrigin(0, 1), kPi / 2);
    EXPECT_EQ(OrbAngle::degreesFromOrigin(-1, 0), 180);
    EXPECT_EQ(OrbAngle::radiansFromOrigin(0, 0), 0);
    EXPECT_EQ(OrbAngle::angleFromFacing(OrbDirectionFlags::UP), -kPi / 2);
    EXPECT_EQ(OrbAngle::angleFromFacing(OrbDirectionFlags::UP, true), -90);
    // A combination of flags that names no single direction falls back to 0, which is also the
    // angle for facing right.
    EXPECT_EQ(OrbAngle::angleFromFacing(OrbDirectionFlags::UP | OrbDirectionFlags::DOWN | OrbDirectionFlags::LEFT), 0);
}

TEST(OrbAngle, Coordinates) {
    auto cartesian = OrbAngle::getCartesianCoords(2, 90);
    // The cosine of the double nearest to a quarter turn is not quite zero; times the radius 2 it
    // leaves this tiny remainder, which is compared exactly.
    EXPECT_EQ(cartesian->x, 1.2246467991473532e-16);
    EXPECT_EQ(cartesian->y, 2);
    auto polar = OrbAngle::getPolarCoords(3, 4);
    // The polar result reuses a point: x holds the radius and y the angle in degrees.
    EXPECT_EQ(polar->x, 5);
    EXPECT_EQ(polar->y, 53.13010235415598);
    auto target = OrbBasePoint::get();
    // A point passed in is filled and returned instead of a new one.
    EXPECT_EQ(OrbAngle::getPolarCoords(3, 4, target), target);
}

// Each case aims from sprite a's origin point at sprite b's, and at a point placed there.
TEST(OrbAngle, BetweenSpritesAndPoints) {
    // The angle is atan2 of the difference between origin points, each being corner plus origin.
    // In the down-left case, b's (0, 10) minus a's (5, 5) is (-5, 5), and atan2(5, -5) is three
    // quarters of pi.
    const struct {
        double ax, ay, aox, aoy, bx, by, box, boy, radians;
    } cases[] = {
        {0, 0, 0, 0, 0, 0, 0, 0, 0},               // one place: atan2 of two zeros
        {0, 0, 5, 5, 0, 0, 15, 5, 0},              // origin 10 further right, same corner
        {0, 0, 0, 0, 0, 5, 0, 0, kPi / 2},         // below is clockwise
        {0, 0, 0, 0, -1, 0, 0, 0, kPi},            // left
        {0, 0, 0, 0, 0, -5, 0, 0, -kPi / 2},       // above
        {5, 5, 0, 0, 0, 0, 0, 10, 3 * kPi / 4},    // corner up-left, origin down: down-left
        {0, 0, 0, 40, 30, 0, 0, 0, -std::atan2(40, 30)},  // the source's origin counts
    };
    for (const auto& c : cases) {
        auto a = placedSprite(c.ax, c.ay, c.aox, c.aoy), b = placedSprite(c.bx, c.by, c.box, c.boy);
        // The target's origin point in world coordinates, so the point variants must give the same
        // angle as the sprite variants.
        const double px = c.bx + c.box, py = c.by + c.boy;
        const double degrees = c.radians * (180 / kPi);
        EXPECT_DOUBLE_EQ(OrbAngle::angleBetween(a, b), c.radians) << c.bx << "," << c.by;
        EXPECT_DOUBLE_EQ(OrbAngle::radiansBetween(a, b), c.radians) << c.bx << "," << c.by;
        EXPECT_DOUBLE_EQ(OrbAngle::angleBetween(a, b, true), degrees) << c.bx << "," << c.by;
        EXPECT_DOUBLE_EQ(OrbAngle::degreesBetween(a, b), degrees) << c.bx << "," << c.by;
        EXPECT_DOUBLE_EQ(OrbAngle::angleBetweenPoint(a, OrbBasePoint::get(px, py)), c.radians) << px << "," << py;
        EXPECT_DOUBLE_EQ(OrbAngle::radiansBetweenPoint(a, OrbBasePoint::get(px, py)), c.radians) << px << "," << py;
        EXPECT_DOUBLE_EQ(OrbAngle::angleBetweenPoint(a, OrbBasePoint::get(px, py), true), degrees) << px << "," << py;
        EXPECT_DOUBLE_EQ(OrbAngle::degreesBetweenPoint(a, OrbBasePoint::get(px, py)), degrees) << px << "," << py;
    }
    EXPECT_THROW(OrbAngle::angleBetween(placedSprite(0, 0), nullptr), rt::Error);
    auto noOrigin = placedSprite(0, 0);
    // A sprite without an origin must raise an error just as a null sprite does.
    noOrigin->origin = nullptr;
    EXPECT_THROW(OrbAngle::degreesBetween(noOrigin, placedSprite(0, 0)), rt::Error);
}

}  // namespace
