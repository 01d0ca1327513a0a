/*
 * Checks two kinds of stage sprite against small sheets and images written by the fixture. An
 * attached sprite copies position, angle, alpha and scroll factors from its tracker when updated;
 * a background prop is either a still image or an animated sheet, decided by its constructor
 * arguments. The art must be written before the sprite that loads it is made.
 */
#include <gtest/gtest.h>

#include "StageContent.h"
#include "objects/AttachedSprite.h"
#include "objects/BGSprite.h"
#include "orb/animation/OrbAnimationController.h"

namespace {

using AttachedSpriteTest = StageContent;
using BGSpriteTest = StageContent;

TEST_F(AttachedSpriteTest, FollowsItsTrackerAsConfigured) {
    auto tracker = rt::make<OrbSprite>(30, 40);
    tracker->set_angle(10);
    tracker->set_alpha(0.5);
    tracker->scrollFactor->set(0.5, 0.25);
    auto box = rt::make<AttachedSprite>();
    box->update(0);
    EXPECT_EQ(box->x, 0) << "without a tracker it stays put";
    EXPECT_EQ(box->scrollFactor->x, 0);

    box->sprTracker = tracker;
    box->xAdd = 5, box->yAdd = -5, box->angleAdd = 2, box->alphaMult = 0.4;
    tracker->set_visible(false);
    box->update(0);
    // x is 30 + 5 and y is 40 - 5. The angle is 10 + 2, and alpha is the product 0.5 × 0.4.
    EXPECT_EQ(box->x, 35);
    EXPECT_EQ(box->y, 35);
    EXPECT_EQ(box->angle, 12);
    EXPECT_DOUBLE_EQ(box->alpha, 0.2);
    EXPECT_EQ(box->scrollFactor->y, 0.25);
    EXPECT_TRUE(box->visible) << "visibility is not copied by default";

    box->copyAngle = false, box->copyVisible = true;
    // Clears the 12 left by the previous update, so a copied angle would show.
    box->set_angle(0);
    box->update(0);
    EXPECT_EQ(box->angle, 0);
    EXPECT_FALSE(box->visible);

    // A script value of the wrong type leaves the tracker null.
    rt::setField(rt::Value(box), "sprTracker", rt::Value("not a sprite"));
    EXPECT_FALSE(box->sprTracker);
}

TEST_F(AttachedSpriteTest, AnAnimationFromASheetPlaysAsIdle) {
    sheet("checkbox", {{"tick", 3}});
    auto box = rt::make<AttachedSprite>("checkbox", "tick");
    const rt::Ref<OrbAnimation> idle = box->animation->get_curAnim();
    ASSERT_TRUE(idle);
    EXPECT_EQ(idle->name, "idle");
    EXPECT_FALSE(idle->looped);
    EXPECT_EQ(idle->frameRate, 24);
}

TEST_F(BGSpriteTest, AStillImageIsInactive) {
    image("mods/images/stageback.png", 16, 8);
    auto back = rt::make<BGSprite>("stageback", -600, -200, 0.9, 0.9);
    EXPECT_FALSE(back->active);
    EXPECT_EQ(back->scrollFactor->x, 0.9);
    EXPECT_EQ(back->frameWidth, 16);
    EXPECT_FALSE(back->idleAnim);
    // Without an idle animation this call must start nothing.
    back->dance();
    EXPECT_FALSE(back->animation->get_curAnim());
}

TEST_F(BGSpriteTest, AnAnimatedPropDancesItsFirstAnimation) {
    sheet("crowd", {{"idle", 4}, {"hey", 2}});
    ClientPrefs::data->antialiasing = false;
    auto crowd = rt::make<BGSprite>("crowd", 0, 0, 1, 1, std::vector<std::string>{"idle", "hey"}, true);
    EXPECT_TRUE(crowd->active);
    EXPECT_FALSE(crowd->antialiasing);
    EXPECT_EQ(crowd->idleAnim, "idle");
    for (const char* name : {"idle", "hey"}) {
        const rt::Ref<OrbAnimation> anim = crowd->animation->getByName(name);
        ASSERT_TRUE(anim) << name;
        EXPECT_TRUE(anim->looped);
        EXPECT_EQ(anim->frameRate, 24);
    }
    // At 24 frames per second 0.1 seconds passes two frames, so the unforced dance below has
    // progress to preserve and the forced one has progress to reset.
    crowd->update(0.1);
    const int32_t frame = crowd->animation->get_curAnim()->curFrame;
    ASSERT_GT(frame, 0);
    crowd->dance();
    EXPECT_EQ(crowd->animation->get_curAnim()->curFrame, frame);
    crowd->dance(true);
    EXPECT_EQ(crowd->animation->get_curAnim()->curFrame, 0);

    // An empty list is not the same as no list: the sheet is loaded and the prop stays active, but
    // no idle animation is chosen.
    auto empty = rt::make<BGSprite>("crowd", 0, 0, 1, 1, std::vector<std::string>{});
    EXPECT_TRUE(empty->active);
    EXPECT_FALSE(empty->idleAnim);
    EXPECT_TRUE(empty->frames);
}

}  // namespace
