/*
 * Checks the rolling tank's seeded speed and starting angle, then its position and tilt as the
 * angle advances with time.
 */
#include "../StageGame.h"
#include "states/stages/objects/BackgroundTank.h"

namespace {

class BackgroundTankTest : public StageGame {};

TEST_F(BackgroundTankTest, TheTankDrivesAlongItsEllipseFromSeededStart) {
    sheet("tankRolling", {"BG tank w lighting"});
    enterHost();
    OrbG::random->set_initialSeed(8);
    BackgroundTank tank;
    OrbRandom replay(8);
    EXPECT_EQ(tank.tankSpeed, replay.float_(5, 7));
    EXPECT_EQ(tank.tankAngle, replay.int_(-90, 45));
    EXPECT_EQ(std::make_pair(tank.x, tank.y), std::make_pair(0.0, 0.0));
    EXPECT_EQ(tank.angle, 0);
    EXPECT_EQ(tank.scrollFactor->x, 0.5);

    struct Case {
        double angle, speed, elapsed, x, y, rotation;
    };
    // The angle first grows by speed times elapsed, and the tilt is that angle minus 75. For 85
    // and speed 5 over 1 s it is 90: the top of the ellipse, with tilt 15.
    for (const Case c : {Case{0, 0, 1, -1100, 1300, -75}, Case{85, 5, 1, 400, 200, 15}, Case{180, 0, 0.5, 1900, 1300, 105},
                         Case{100, -10, 1, 400, 200, 15}}) {
        tank.tankAngle = c.angle;
        tank.tankSpeed = c.speed;
        tank.update(c.elapsed);
        EXPECT_NEAR(tank.x, c.x, 1e-9) << c.angle;
        EXPECT_NEAR(tank.y, c.y, 1e-9) << c.angle;
        EXPECT_NEAR(tank.angle, c.rotation, 1e-9) << c.angle;
    }
    tank.offsetX = 0;
    tank.offsetY = 0;
    tank.tankSpeed = 0;
    // The last case left the angle at 90, so without offsets y is the bare vertical radius,
    // upwards.
    tank.update(0.1);
    EXPECT_NEAR(tank.y, -1100, 1e-9);
}

}  // namespace
