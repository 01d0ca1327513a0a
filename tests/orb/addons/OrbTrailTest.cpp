#include <gtest/gtest.h>

#include <vector>

#include "orb/addons/effects/OrbTrail.h"
#include "orb/animation/OrbAnimationController.h"
#include "runtime/ClassInfo.h"

namespace {

rt::Ref<OrbSprite> target() {
    auto sprite = rt::make<OrbSprite>(100, 50);
    sprite->makeGraphic(8, 8, 0xFFFF0000, true);
    return sprite;
}

OrbSprite& member(OrbTrail& trail, int i) { return *trail.group->member(i); }

// The default trail: ten afterimages from alpha 0.4 down by 0.05; the tenth's value falls below
// zero, so it is clamped and killed at once, while the ninth keeps a tiny positive alpha.
TEST(OrbTrail, AfterimageAlphasStepDownFromTheFirst) {
    auto trail = rt::make<OrbTrail>(target());
    ASSERT_EQ(trail->group->members->length(), 10);
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(member(*trail, i).alpha, 0.4 - 0.05 * i, 1e-9) << i;
    EXPECT_GT(member(*trail, 8).alpha, 0);
    EXPECT_TRUE(member(*trail, 8).alive);
    EXPECT_EQ(member(*trail, 9).alpha, 0);
    EXPECT_FALSE(member(*trail, 9).alive);
    for (int i = 0; i < 10; ++i) {
        EXPECT_FALSE(member(*trail, i).exists) << i;
        EXPECT_FALSE(member(*trail, i).active) << i;
        EXPECT_FALSE(member(*trail, i).get_solid()) << i;
    }
}

// A target moving 10 pixels an update, recorded every third update: member i shows the i-th most
// recent record; members without a record stay hidden.
TEST(OrbTrail, RecordsFollowTheTargetEveryDelayUpdates) {
    auto sprite = target();
    auto trail = rt::make<OrbTrail>(sprite, rt::Value(), 3, 3);
    struct Frame {
        std::vector<double> xs;  // shown members' x, newest first
    };
    const Frame frames[] = {{{}}, {{}}, {{130}}, {{130}}, {{130}}, {{160, 130}}, {{160, 130}}, {{160, 130}},
                            {{190, 160, 130}}, {{190, 160, 130}}, {{190, 160, 130}}, {{220, 190, 160}}};
    for (size_t f = 0; f < std::size(frames); ++f) {
        sprite->set_x(sprite->x + 10);
        sprite->set_angle(f * 5.0);
        trail->update(1.0 / 60);
        std::vector<double> shown;
        for (int i = 0; i < 3; ++i)
            if (member(*trail, i).exists) shown.push_back(member(*trail, i).x);
        EXPECT_EQ(shown, frames[f].xs) << "update " << f + 1;
    }
    EXPECT_EQ(member(*trail, 0).angle, 55);
    EXPECT_EQ(member(*trail, 2).angle, 25);
    EXPECT_EQ(member(*trail, 1).y, 50);
    EXPECT_EQ(trail->_recentPositions.size(), 3u);

    trail->resetTrail();
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(member(*trail, i).exists);
    trail->delay = 0;
    trail->update(1.0 / 60);
    EXPECT_TRUE(member(*trail, 0).exists);
    EXPECT_FALSE(member(*trail, 1).exists);
}

// Angles switched off leave the afterimages at their angle; switched on again, records without
// an angle show 0. Scales follow the target; `framesEnabled` copies the frame shown.
TEST(OrbTrail, EnabledValues) {
    auto sprite = target();
    auto trail = rt::make<OrbTrail>(sprite, rt::Value(), 2, 1);
    trail->changeValuesEnabled(false);
    EXPECT_FALSE(trail->rotationsEnabled);
    EXPECT_TRUE(trail->scalesEnabled);
    sprite->set_angle(30);
    sprite->scale->set(2, 3);
    trail->update(0);
    trail->update(0);
    EXPECT_EQ(member(*trail, 1).angle, 0);
    EXPECT_EQ(member(*trail, 1).scale->y, 3);
    trail->rotationsEnabled = true;
    trail->update(0);
    EXPECT_EQ(member(*trail, 0).angle, 30);
    EXPECT_EQ(member(*trail, 1).angle, 0);
    trail->xEnabled = false;
    sprite->set_x(7);
    trail->update(0);
    EXPECT_EQ(member(*trail, 0).x, 7);
    EXPECT_EQ(trail->_recentFrames.size(), 2u);
}

TEST(OrbTrail, ByNameAndDestroy) {
    const rt::Value args[] = {rt::Value(target()), rt::Value(), rt::Value(4)};
    const rt::Value trail = rt::ClassInfo::byName("orb.addons.effects.OrbTrail")->construct(args);
    ASSERT_NE(trail.as<OrbTrail>(), nullptr);
    EXPECT_EQ(rt::getField(trail, "_trailLength"), rt::Value(4));
    EXPECT_EQ(rt::getField(trail, "delay"), rt::Value(3));
    trail.as<OrbTrail>()->increaseLength(-2);
    EXPECT_EQ(trail.as<OrbTrail>()->_trailLength, 4);
    trail.as<OrbTrail>()->update(0);
    trail.as<OrbTrail>()->destroy();
    EXPECT_EQ(trail.as<OrbTrail>()->target, nullptr);
    EXPECT_TRUE(trail.as<OrbTrail>()->_recentPositions.empty());
}

}  // namespace
