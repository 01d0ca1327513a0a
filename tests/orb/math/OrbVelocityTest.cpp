/*
 * Checks the velocity helpers with tables of inputs and expected results, from the plain one-axis
 * step up to steering whole sprites. Angles grow clockwise because y points down, so 90 degrees
 * means down. The steering helpers write their result into the sprite's own velocity, acceleration
 * and maxVelocity points, so the tests build a new sprite for each row and give it a leftover
 * velocity first. Helpers that return a point take no such target, and their result is checked not
 * to be in the pool already.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "orb/math/OrbVelocity.h"
#include "orb/util/OrbDirectionFlags.h"
#include "runtime/Error.h"
#include "PlacedSprite.h"

namespace {

// Drag counts only without acceleration: 100 with acceleration 10 and drag 50 gives 110, not 60.
// Drag stops at zero, so 30 less 50 gives 0. A max of 0 means no limit, and the limit holds even
// when no time passes (100 becomes 80 at elapsed 0). A negative max swaps the sign, 100 becoming
// -10.
TEST(OrbVelocity, ComputeVelocity) {
    const struct {
        double velocity, acceleration, drag, max, elapsed, expected;
    } cases[] = {
        {100, 0, 50, 0, 1, 50},   {30, 0, 50, 0, 1, 0},     {-30, 0, 50, 0, 1, 0},  {-100, 0, 50, 0, 1, -50},
        {100, 10, 50, 0, 1, 110}, {100, 0, 0, 80, 1, 80},   {-100, 0, 0, 80, 1, -80}, {100, 0, 0, 0, 1, 100},
        {100, 0, 50, 80, 0, 80},  {100, 0, 0, -10, 1, -10}, {-100, 0, 0, -10, 1, 10},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OrbVelocity::computeVelocity(c.velocity, c.acceleration, c.drag, c.max, c.elapsed), c.expected)
            << c.velocity << " " << c.acceleration << " " << c.drag << " " << c.max;
}

TEST(OrbVelocity, VelocityFromAngle) {
    auto down = OrbVelocity::velocityFromAngle(90, 10);
    // The cosine of a right angle comes out as a tiny nonzero number, so an exact comparison with
    // 0 would fail.
    EXPECT_NEAR(down->x, 0, 1e-12);
    EXPECT_NEAR(down->y, 10, 1e-12);
    auto left = OrbVelocity::velocityFromAngle(180, 10);
    EXPECT_NEAR(left->x, -10, 1e-12);
    EXPECT_NEAR(left->y, 0, 1e-12);
    EXPECT_FALSE(left->_inPool);
}

constexpr double kPi = std::numbers::pi;

void expectPoint(const rt::Ref<OrbBasePoint>& p, double x, double y, const char* what) {
    EXPECT_NEAR(p->x, x, 1e-9) << what;
    EXPECT_NEAR(p->y, y, 1e-9) << what;
}

// The source sits at (0, 0) with its origin at (5, 5); each case aims at a sprite and at a point
// placed where that sprite's origin point is.
TEST(OrbVelocity, MoveTowards) {
    // A positive maxTime, in milliseconds, replaces the given speed: 100 pixels in 3000 ms is
    // 33.33 a second, kept as the whole number 33. For (30, 40) the distance is 50, so half a
    // second needs speed 100, split as 60 and 80.
    const struct {
        const char* what;
        double destX, destY, speed;
        int32_t maxTime;
        double vx, vy;
    } cases[] = {
        {"100 in 3 s: 33 a second", 100, 0, 60, 3000, 33, 0},
        {"upward in 3 s", 0, -100, 60, 3000, 0, -33},
        {"diagonal 50 in 0.5 s", 30, 40, 60, 500, 60, 80},
        {"no time: the given speed", 0, 10, 60, 0, 0, 60},
        {"negative time: the given speed", -10, 0, 20, -5, -20, 0},
        {"negative speed: away", 10, 0, -10, 0, -10, 0},
    };
    for (const auto& c : cases) {
        auto source = placedSprite(0, 0, 5, 5);
        source->velocity->set(7, 7);
        OrbVelocity::moveTowardsObject(source, placedSprite(c.destX, c.destY, 5, 5), c.speed, c.maxTime);
        expectPoint(source->velocity, c.vx, c.vy, c.what);
        // Put back to a value no row expects, so the result of the object call cannot pass for
        // that of the point call.
        source->velocity->set(7, 7);
        OrbVelocity::moveTowardsPoint(source, OrbBasePoint::get(c.destX + 5, c.destY + 5), c.speed, c.maxTime);
        expectPoint(source->velocity, c.vx, c.vy, c.what);
        EXPECT_EQ(source->acceleration->x, 0) << c.what;
    }
    EXPECT_THROW(OrbVelocity::moveTowardsObject(nullptr, placedSprite(0, 0)), rt::Error);
}

TEST(OrbVelocity, Accelerate) {
    const struct {
        const char* what;
        // maxVelocity takes the size of each component whatever the direction: 3π/4 with 10 and 20
        // gives acceleration (-7.07, 7.07) but limits (14.14, 14.14). A negative limit would make
        // computeVelocity reverse the motion.
        double radians, acceleration, maxSpeed;
        bool reset;
        double ax, ay, mx, my, vx, vy;
    } cases[] = {
        {"right", 0, 100, 200, true, 100, 0, 200, 0, 0, 0},
        {"right, velocity kept", 0, 100, 200, false, 100, 0, 200, 0, 7, 8},
        {"left: limits stay positive", kPi, 100, 200, true, -100, 0, 200, 0, 0, 0},
        {"up", -kPi / 2, 100, 200, true, 0, -100, 0, 200, 0, 0},
        {"down-left", 3 * kPi / 4, 10, 20, true, -10 / std::numbers::sqrt2, 10 / std::numbers::sqrt2,
         20 / std::numbers::sqrt2, 20 / std::numbers::sqrt2, 0, 0},
        {"negative max speed", kPi / 2, 10, -20, true, 0, 10, 0, 20, 0, 0},
    };
    for (const auto& c : cases) {
        auto source = placedSprite(0, 0);
        source->velocity->set(7, 8);
        OrbVelocity::accelerateFromAngle(source, c.radians, c.acceleration, c.maxSpeed, c.reset);
        expectPoint(source->acceleration, c.ax, c.ay, c.what);
        expectPoint(source->maxVelocity, c.mx, c.my, c.what);
        EXPECT_GE(source->maxVelocity->x, 0) << c.what;
        EXPECT_GE(source->maxVelocity->y, 0) << c.what;
        expectPoint(source->velocity, c.vx, c.vy, c.what);
        if (!c.reset) continue;
        // Aiming at a target restarts from rest the same way.
        auto aimed = placedSprite(0, 0, 1, 1);
        aimed->velocity->set(7, 8);
        // Lies 50 pixels away along the row's angle. Both sprites have the same origin, so the
        // angle between their origins is that same angle.
        auto target = placedSprite(std::cos(c.radians) * 50, std::sin(c.radians) * 50, 1, 1);
        OrbVelocity::accelerateTowardsObject(aimed, target, c.acceleration, c.maxSpeed);
        expectPoint(aimed->acceleration, c.ax, c.ay, c.what);
        expectPoint(aimed->maxVelocity, c.mx, c.my, c.what);
        expectPoint(aimed->velocity, 0, 0, c.what);
        // With acceleration 1 the result is the bare direction, which also shows that the earlier,
        // larger acceleration was replaced. The added 1 reaches the target's origin point.
        OrbVelocity::accelerateTowardsPoint(aimed, OrbBasePoint::get(target->x + 1, target->y + 1), 1, 1);
        expectPoint(aimed->acceleration, std::cos(c.radians), std::sin(c.radians), c.what);
    }
    EXPECT_THROW(OrbVelocity::accelerateFromAngle(nullptr, 0, 1, 1), rt::Error);
}

TEST(OrbVelocity, VelocityFromFacing) {
    using F = OrbDirectionFlags;
    const double diagonal = 5 / std::numbers::sqrt2;
    const struct {
        int32_t facing;
        double x, y;
    } cases[] = {
        {F::RIGHT, 5, 0}, {F::UP, 0, -5},  {F::DOWN, 0, 5},  {F::LEFT, -5, 0}, {F::DOWN | F::LEFT, -diagonal, diagonal},
        {F::NONE, 5, 0},  {F::UP | F::DOWN, 5, 0},
    };
    for (const auto& c : cases) {
        auto sprite = placedSprite(0, 0);
        // Facing is a set of flags. Opposite flags cancel, and with no direction left the angle
        // stays 0, which is why NONE and UP with DOWN both give (5, 0).
        sprite->facing = c.facing;
        auto v = OrbVelocity::velocityFromFacing(sprite, 5);
        expectPoint(v, c.x, c.y, F::toString(c.facing).c_str());
        EXPECT_FALSE(v->_inPool);
        // A weak point would be given back by the first helper it is passed to, while this one has
        // to stay with the caller.
        EXPECT_FALSE(v->_weak);
    }
    expectPoint(OrbVelocity::velocityFromFacing(placedSprite(0, 0), 2), 2, 0, "a new sprite faces right");
    const int32_t pooled = OrbBasePoint::pool()->get_length();
    EXPECT_THROW(OrbVelocity::velocityFromFacing(nullptr, 5), rt::Error);
    EXPECT_EQ(OrbBasePoint::pool()->get_length(), pooled);
}

}  // namespace
