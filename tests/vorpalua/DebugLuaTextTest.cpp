/*
 * Updates debug lines by hand, with no game loop, to check when they fade and die.
 */
#include <gtest/gtest.h>

#include "LuaHost.h"
#include "orb/OrbG.h"
#include "vorpalua/DebugLuaText.h"

using DebugLuaTextTest = LuaGame;

TEST_F(DebugLuaTextTest, ALineStaysFadesOverItsLastSecondAndDies) {
    auto line = rt::make<DebugLuaText>();
    EXPECT_EQ(line->x, 10);
    EXPECT_EQ(line->scrollFactor->x, 0);
    // These 290 frames make about 4.83 seconds, still opaque; 40 more reach 5.5, midway through
    // the fade. The final 2 seconds overshoot the end, and disableTime stops at 0.
    for (int i = 0; i < 290; ++i) line->update(1.0 / 60);
    EXPECT_EQ(line->alpha, 1);
    for (int i = 0; i < 40; ++i) line->update(1.0 / 60);
    EXPECT_GT(line->alpha, 0);
    EXPECT_LT(line->alpha, 1);
    EXPECT_TRUE(line->alive);
    line->update(2);
    EXPECT_EQ(line->disableTime, 0);
    EXPECT_EQ(line->alpha, 0);
    EXPECT_FALSE(line->alive);
}

TEST_F(DebugLuaTextTest, ALinePushedBelowTheScreenDiesAtOnce) {
    auto line = rt::make<DebugLuaText>();
    line->y = OrbG::height;
    line->update(1.0 / 60);
    EXPECT_FALSE(line->alive);
}
