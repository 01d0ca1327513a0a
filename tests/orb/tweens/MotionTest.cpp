#include <cmath>

#include "TweenTest.h"
#include "orb/tweens/misc/NumTween.h"
#include "orb/tweens/motion/CircularMotion.h"
#include "orb/tweens/motion/CubicMotion.h"
#include "orb/tweens/motion/LinearMotion.h"
#include "orb/tweens/motion/QuadMotion.h"

namespace {

using Positions = std::vector<std::pair<double, double>>;

class MotionTest : public TweenTest {};

TEST_F(MotionTest, LinearMotionBySpeedAndItsPlacements) {
    auto motion = OrbTween::linearMotion(target, 0, 0, 30, 40, 10, false);
    EXPECT_EQ(motion->get_distance(), 50);
    EXPECT_EQ(motion->duration, 5);
    step(2.5, 2);
    // One step behind on every step but the last, which lands exactly on the end.
    EXPECT_EQ(target->positions, (Positions{{0, 0}, {15, 20}, {30, 40}}));
}

TEST_F(MotionTest, BackwardMotionsEndOnTheStartPoint) {
    OrbTween::cubicMotion(target, 0, 0, 10, 0, 20, 10, 30, 30, 1, record({{"type", rt::Value(OrbTween::BACKWARD)}}));
    step(1);
    EXPECT_EQ(target->positions.back(), (std::pair<double, double>{0, 0}));
}

struct LengthCase {
    double x0, y0, cx, cy, x1, y1;
    double expected;
};

TEST_F(MotionTest, QuadMotionLengths) {
    const LengthCase cases[] = {
        {0, 0, 50, 100, 100, 0, 147.894285754},
        {0, 0, 100, 0, 100, 100, 162.322524014},
        {0, 0, 50, 0, 100, 0, 100},           // control midway: a straight line
        {0, 0, 0, 0, 100, 0, 100},            // control on the start
        {0, 0, 100, 0, 100, 0, 100},          // control on the end
        {0, 0, 200, 0, 100, 0, 500.0 / 3},    // out to 133.3 and back to 100
    };
    for (const LengthCase& c : cases) {
        auto motion = OrbTween::quadMotion(target, c.x0, c.y0, c.cx, c.cy, c.x1, c.y1, 10, false);
        EXPECT_NEAR(motion->get_distance(), c.expected, 1e-6) << c.cx << "," << c.cy;
        EXPECT_NEAR(motion->duration, c.expected / 10, 1e-7);
    }
}

TEST_F(MotionTest, CircularMotionStartsAboveAndTurnsClockwise) {
    auto clockwise = OrbTween::circularMotion(target, 100, 100, 10, 90, true, 10, false);
    EXPECT_NEAR(clockwise->get_circumference(), 62.8318530718, 1e-9);
    EXPECT_NEAR(clockwise->duration, 6.28318530718, 1e-9);
    const double quarter = clockwise->duration / 4;
    step(quarter, 3);
    ASSERT_EQ(target->positions.size(), 3u);
    const auto near = [](std::pair<double, double> p, double x, double y) {
        return std::fabs(p.first - x) < 1e-9 && std::fabs(p.second - y) < 1e-9;
    };
    EXPECT_TRUE(near(target->positions[0], 100, 90));   // above the centre from the start
    EXPECT_TRUE(near(target->positions[1], 110, 100));  // right at a quarter
    EXPECT_TRUE(near(target->positions[2], 100, 110));  // below at half

    clockwise->cancel();
    target->positions.clear();
    OrbTween::circularMotion(target, 100, 100, 10, 90, false, 4);
    step(1, 2);
    EXPECT_TRUE(near(target->positions[1], 90, 100));  // left first
}

TEST_F(MotionTest, ImmovableFlagIsRestoredAtTheEndOnly) {
    OrbTween::linearMotion(target, 0, 0, 1, 1, 1);
    EXPECT_TRUE(target->immovable);
    step(1);
    EXPECT_FALSE(target->immovable);

    target->immovable = true;
    OrbTween::linearMotion(target, 0, 0, 1, 1, 1);
    step(1);
    EXPECT_TRUE(target->immovable);

    target->immovable = false;
    auto destroyed = OrbTween::linearMotion(target, 0, 0, 1, 1, 1);
    destroyed->destroy();
    EXPECT_TRUE(target->immovable);
}

// A motion cancelled during the step in which it also reached its end is destroyed before its
// end-of-run handling, which then has no object left: the step goes on without an error.
TEST_F(MotionTest, MotionCancelledInItsLastStepEndsQuietly) {
    auto motion = OrbTween::linearMotion(target, 0, 0, 10, 0, 1);
    OrbTween::num(0, 1, 2, record({{"onUpdate", logs("cancel", [&](OrbTween&) { motion->cancel(); })}}));
    EXPECT_NO_THROW(step(1));
    EXPECT_FALSE(target->immovable);
    EXPECT_EQ(manager->_tweens->length(), 1);
}

TEST_F(MotionTest, IsTweenOfTheObjectsPosition) {
    auto motion = OrbTween::linearMotion(target, 0, 0, 1, 1);
    const rt::Value t(target), other(rt::make<TweenTarget>());
    EXPECT_TRUE(motion->isTweenOf(t, rt::Value()));
    EXPECT_TRUE(motion->isTweenOf(t, rt::Value("x")));
    EXPECT_TRUE(motion->isTweenOf(t, rt::Value("y")));
    EXPECT_FALSE(motion->isTweenOf(t, rt::Value("angle")));
    EXPECT_FALSE(motion->isTweenOf(other, rt::Value("x")));
    EXPECT_THROW(OrbTween::linearMotion(nullptr, 0, 0, 1, 1), rt::Error);
}

}  // namespace
