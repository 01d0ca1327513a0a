#include <gtest/gtest.h>

#include "orb/math/OrbVelocity.h"

namespace {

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
    EXPECT_NEAR(down->x, 0, 1e-12);
    EXPECT_NEAR(down->y, 10, 1e-12);
    auto left = OrbVelocity::velocityFromAngle(180, 10);
    EXPECT_NEAR(left->x, -10, 1e-12);
    EXPECT_NEAR(left->y, 0, 1e-12);
    EXPECT_FALSE(left->_inPool);
}

}  // namespace
