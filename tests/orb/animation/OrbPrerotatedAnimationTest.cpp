/*
 * Checks how an animation over pre-turned copies of a sprite maps an angle to a copy index, first
 * from constructed values alone and then on real sprites. Tests that look at the shown frame build
 * a sprite, take its controller and hand that to the animation. The others pass a null controller
 * and read the animation's own fields.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "AnimatedSprite.h"

namespace {

TEST(OrbPrerotatedAnimation, RotationsFromTheBakedAngle) {
    // The count is 360 divided by the baked angle, with a fraction going up: 360 / 100 is 3.6 and
    // gives 4, 360 / 720 is 0.5 and gives 1.
    for (const auto& [baked, rotations] : {std::pair{22.5, 16}, {90.0, 4}, {100.0, 4}, {45.0, 8}, {720.0, 1}}) {
        const OrbPrerotatedAnimation anim(nullptr, baked);
        EXPECT_EQ(anim.rotations, rotations) << baked;
        EXPECT_EQ(anim.name, "prerotated_animation");
    }
}

// A sprite of 16 copies; each angle shows the copy it rounds to.
TEST(OrbPrerotatedAnimation, AngleSelectsTheNearestCopy) {
    struct Case {
        double baked;
        double angle;
        int32_t copy;
    };
    // Exact halves differ: 11.25 of 22.5 stays on copy 0, while 45 of 90 moves to copy 1. Near a
    // full turn the index wraps: 349 / 22.5 is 15.51, which rounds to 16 and so to copy 0.
    const Case cases[] = {
        {22.5, 11.25, 0}, {22.5, 12, 1},   {22.5, -90, 12}, {22.5, 348.75, 15}, {22.5, 349, 0},
        {22.5, 725, 0},   {90, 44, 0},     {90, 45, 1},     {90, 270, 3},       {90, 315, 0},
        {90, -45, 0},     {90, -46, 3},    {90, 360, 0},  {22.5, -0.5, 0},
    };
    for (const Case& c : cases) {
        const auto sprite = spriteWithFrames(16);
        const rt::Ref<OrbAnimationController> controller = sprite->animation;
        const auto anim = rt::make<OrbPrerotatedAnimation>(controller.get(), c.baked);
        anim->set_angle(c.baked);  // away from copy 0, so every case shows its copy
        EXPECT_EQ(anim->set_angle(c.angle), c.angle);
        EXPECT_EQ(anim->angle, c.angle);
        EXPECT_EQ(anim->curIndex, c.copy) << c.baked << " " << c.angle;
        EXPECT_EQ(shownIndex(*sprite), c.copy) << c.baked << " " << c.angle;
    }
}

// Only a change of copy shows a frame; a new animation starts on copy 0.
TEST(OrbPrerotatedAnimation, ShowsOnlyChangesOfCopy) {
    const auto sprite = spriteWithFrames(4);
    const rt::Ref<OrbAnimationController> controller = sprite->animation;
    CallbackLog log;
    log.attach(*controller);
    const auto anim = rt::make<OrbPrerotatedAnimation>(controller.get(), 90);
    // By nearest copy the calls give 0, 1, 1, 1, 2, so only the first 95 and the 181 are logged.
    anim->set_angle(10);
    anim->set_angle(95);
    anim->set_angle(95);
    anim->set_angle(120);
    anim->set_angle(181);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"frame null 1 1", "frame null 2 2"}));
}

TEST(OrbPrerotatedAnimation, NaNAngleRaisesAndChangesNothing) {
    const auto sprite = spriteWithFrames(4);
    const rt::Ref<OrbAnimationController> controller = sprite->animation;
    const auto anim = rt::make<OrbPrerotatedAnimation>(controller.get(), 90);
    // Starts from a non-zero angle and copy, so a reset to 0 would be noticed.
    anim->set_angle(90);
    try {
        anim->set_angle(NAN);
        ADD_FAILURE() << "no error";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.value().toString(), "angle must not be NaN");
    }
    EXPECT_EQ(anim->angle, 90);
    EXPECT_EQ(shownIndex(*sprite), 1);
}

// Without a full ring of copies only copy 0 is usable.
TEST(OrbPrerotatedAnimation, BakedAngleBeyondAFullRing) {
    for (const double baked : {800.0, -90.0, 0.0}) {
        OrbPrerotatedAnimation anim(nullptr, baked);
        EXPECT_EQ(anim.set_angle(200), 200) << baked;
        EXPECT_EQ(anim.curIndex, 0) << baked;
    }
}

TEST(OrbPrerotatedAnimation, CloneKeepsTheBakedAngle) {
    OrbPrerotatedAnimation anim(nullptr, 45);
    // The clone must not take this angle over; it starts at 0.
    anim.set_angle(100);
    const auto copy = rt::cast<OrbPrerotatedAnimation>(anim.clone(nullptr));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->baked, 45);
    EXPECT_EQ(copy->angle, 0);
}

}  // namespace
