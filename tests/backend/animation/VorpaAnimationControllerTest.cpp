/*
 * Checks how fast animations run under the global and the controller's own time scale. The
 * parameterised test plays a counting animation, sets both scales and reads the frame reached
 * after many small updates. The other tests cover a controller with nothing to play and access by
 * name through the class information. The global scale is a static, so the fixture sets it back to
 * 1.
 */
#include <gtest/gtest.h>

#include "../../orb/animation/AnimatedSprite.h"
#include "backend/animation/VorpaAnimationController.h"
#include "runtime/ClassInfo.h"

namespace {

struct RateCase {
    double globalScale;
    double ownScale;
    bool followGlobalSpeed;
    // The expected frame is 24 times the scale in force. Following the global speed, 1.5 gives 36
    // and 0.5 gives 12; not following, an own scale of 2 gives 48 whatever the global one is.
    int32_t framesAfterOneSecond;
};

class VorpaAnimationControllerTest : public ::testing::TestWithParam<RateCase> {
protected:
    void TearDown() override { OrbG::animationTimeScale = 1; }
};

// A 24 frames-per-second animation over 100 frames, advanced by 1.01 s in small steps.
TEST_P(VorpaAnimationControllerTest, FramesShownPerSecond) {
    const RateCase& c = GetParam();
    const auto sprite = spriteWithFrames(100);
    const auto controller = rt::make<VorpaAnimationController>(sprite.get());
    sprite->animation = controller;
    std::vector<int32_t> frames;
    for (int32_t i = 0; i < 100; ++i) frames.push_back(i);
    controller->add("count", rt::make<rt::Array>(std::vector<rt::Value>(frames.begin(), frames.end())), 24, false);
    controller->play("count");
    controller->followGlobalSpeed = c.followGlobalSpeed;
    controller->timeScale = c.ownScale;
    OrbG::animationTimeScale = c.globalScale;
    // The extra 0.01 s keeps rounding in the summed steps from stopping just short of a frame: at
    // scale 1, 24.24 frames have passed and 24 is shown.
    for (int32_t step = 0; step < 101; ++step) controller->update(0.01);
    EXPECT_EQ(controller->get_curAnim()->curFrame, c.framesAfterOneSecond);
}

INSTANTIATE_TEST_SUITE_P(PlayBackRates, VorpaAnimationControllerTest,
                         ::testing::Values(RateCase{1.5, 1, true, 36}, RateCase{1.5, 1, false, 24},
                                           RateCase{1.5, 2, false, 48}, RateCase{0.5, 2, false, 48},
                                           RateCase{0.5, 1, true, 12}));

TEST(VorpaAnimationController, NothingCurrentAdvancesNothing) {
    // With no sprite and no animation, update must do nothing.
    const auto controller = rt::make<VorpaAnimationController>(nullptr);
    controller->update(1);
    EXPECT_EQ(controller->get_curAnim(), nullptr);
}

TEST(VorpaAnimationController, ScriptsCreateItAndSwitchTheGlobalSpeedByName) {
    const auto sprite = spriteWithFrames(1);
    const rt::Value made = VorpaAnimationController::staticClass()->construct(std::vector<rt::Value>{rt::Value(sprite)});
    EXPECT_TRUE(rt::getField(made, "followGlobalSpeed").toBool());
    // Writing by name must reach the C++ member that update reads.
    rt::setField(made, "followGlobalSpeed", false);
    EXPECT_FALSE(made.as<VorpaAnimationController>()->followGlobalSpeed);
}

}  // namespace
