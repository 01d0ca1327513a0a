/*
 * Checks the rectangle, distance, angle and velocity helpers that take the mouse or a touch as
 * their target. SetUp rests both pointers under a scrolled main camera, so world and screen
 * coordinates differ and a result tells which of them a helper used. The distance helpers set the
 * sprite's origin in world units against the pointer's screen position, while the angle helpers
 * first bring the sprite to the screen.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "../math/PlacedSprite.h"
#include "HeadlessGame.h"
#include "orb/OrbCamera.h"
#include "orb/input/mouse/OrbMouse.h"
#include "orb/input/touch/OrbTouchManager.h"
#include "orb/math/OrbAngle.h"
#include "orb/math/OrbMath.h"
#include "orb/math/OrbRect.h"
#include "orb/math/OrbVelocity.h"
#include "platform/display/Stage.h"
#include "runtime/Error.h"

namespace {

// The mouse at screen (30, 40) and world (130, 90): the main camera scrolls by (100, 50).
// Touch 1 rests at screen (10, 40).
class PointerMathTest : public HeadlessGame {
protected:
    void SetUp() override {
        HeadlessGame::SetUp();
        OrbG::camera->scroll->set(100, 50);
        app->stage().setMousePosition({30, 40});
        app->stage().dispatchEvent(rt::make<platform::TouchEvent>("touchBegin", true, false, 1, 10, 40));
        // The mouse takes up its position and the camera's scroll only in a step, so without this
        // the tests would read old coordinates.
        step();
        touch = OrbG::touches->getByID(1);
    }
    void TearDown() override {
        // The camera is shared, so its scroll goes back to zero while the game still exists.
        OrbG::camera->scroll->set(0, 0);
        HeadlessGame::TearDown();
    }
    rt::Ref<OrbTouch> touch;
};

TEST_F(PointerMathTest, MouseInRectangleInWorldOrScreenCoordinates) {
    struct Case {
        bool world;
        double x, y;
        bool inside;
    };
    // A rectangle that starts exactly at the pointer contains it, and one that starts a pixel
    // further right does not. The last two rows show that the flag picks the coordinates: (130,
    // 90) matches in world units only.
    const Case cases[] = {
        {false, 30, 40, true}, {false, 31, 40, false}, {true, 130, 90, true}, {true, 30, 40, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OrbMath::mouseInOrbRect(c.world, rt::make<OrbRect>(c.x, c.y, 5, 5)), c.inside) << c.world << c.x;
    // No rectangle means no restriction, so the answer is true.
    EXPECT_TRUE(OrbMath::mouseInOrbRect(false, nullptr));
}

TEST_F(PointerMathTest, DistancesFromTheOriginPointToThePointersScreenPosition) {
    const auto sprite = placedSprite(0, 30, 6, 10);  // origin point (6, 40), in world units
    // Both pointers are level with the origin at y 40, so the distances are plain x differences:
    // 30 - 6 = 24 and 10 - 6 = 4.
    EXPECT_EQ(OrbMath::distanceToMouse(sprite), 24);
    EXPECT_EQ(OrbMath::distanceToTouch(sprite, touch), 4);
    struct Case {
        double distance;
        bool includeEqual, within;
    };
    // A limit equal to the distance passes only with includeEqual. The limit of -25 passes as 25
    // would, as it does when squares are compared: 625 against 576.
    const Case cases[] = {{24, false, false}, {24, true, true}, {-25, false, true}, {23.9, true, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(OrbMath::isDistanceToMouseWithin(sprite, c.distance, c.includeEqual), c.within) << c.distance;
        // The touch is 4 away, a sixth of 24, so dividing each limit by 6 keeps the expected
        // answers the same.
        EXPECT_EQ(OrbMath::isDistanceToTouchWithin(sprite, touch, c.distance / 6, c.includeEqual), c.within) << c.distance;
    }
    EXPECT_THROW(OrbMath::distanceToTouch(sprite, nullptr), rt::Error);
}

TEST_F(PointerMathTest, AnglesFromTheObjectsScreenPosition) {
    // At world (100, 60) the sprite shows at screen (0, 10): the mouse lies at 45 degrees.
    const auto sprite = placedSprite(100, 60);
    EXPECT_DOUBLE_EQ(OrbAngle::degreesBetweenMouse(sprite), 45);
    EXPECT_DOUBLE_EQ(OrbAngle::radiansBetweenMouse(sprite), std::numbers::pi / 4);
    EXPECT_DOUBLE_EQ(OrbAngle::degreesBetweenTouch(sprite, touch), std::atan2(30, 10) * 180 / std::numbers::pi);
    // The mouse version answers 0 for a missing sprite, while the touch version below throws.
    EXPECT_EQ(OrbAngle::angleBetweenMouse(nullptr), 0);
    EXPECT_THROW(OrbAngle::angleBetweenTouch(nullptr, touch), rt::Error);
    const int32_t pooled = OrbBasePoint::pool()->get_length();
    OrbAngle::angleBetweenMouse(sprite);
    EXPECT_EQ(OrbBasePoint::pool()->get_length(), pooled);  // the borrowed point went back
}

TEST_F(PointerMathTest, VelocityTowardsThePointers) {
    const auto sprite = placedSprite(100, 60);
    OrbVelocity::moveTowardsMouse(sprite, 10);
    EXPECT_NEAR(sprite->velocity->x, 10 * std::cos(std::atan2(30, 30)), 1e-12);
    EXPECT_NEAR(sprite->velocity->y, 10 * std::sin(std::atan2(30, 30)), 1e-12);

    // With a time limit the speed covers the origin-to-pointer distance: from (100, 60) to the
    // touch's screen (10, 40) is 92 (truncated), in 2 s.
    OrbVelocity::moveTowardsTouch(sprite, touch, 60, 2000);
    const double speed = std::hypot(sprite->velocity->x, sprite->velocity->y);
    EXPECT_NEAR(speed, 46, 1e-9);

    // Accelerating clears the velocity left by the move above. Both the acceleration of 5 and the
    // top speed of 8 are split into x and y along the same angle.
    OrbVelocity::accelerateTowardsTouch(sprite, touch, 5, 8);
    EXPECT_EQ(std::pair(sprite->velocity->x, sprite->velocity->y), std::pair(0.0, 0.0));
    EXPECT_NEAR(sprite->acceleration->x, 5 * std::cos(std::atan2(30, 10)), 1e-12);
    EXPECT_NEAR(sprite->maxVelocity->y, 8 * std::sin(std::atan2(30, 10)), 1e-12);
    OrbVelocity::accelerateTowardsMouse(sprite, 5, 8);
    EXPECT_NEAR(sprite->acceleration->y, 5 * std::sin(std::atan2(30, 30)), 1e-12);
    EXPECT_THROW(OrbVelocity::moveTowardsMouse(nullptr), rt::Error);
}

}  // namespace
