#include <gtest/gtest.h>

#include "LuaHost.h"
#include "backend/Conductor.h"

using SongFlowFunctionsTest = LuaGame;

TEST_F(SongFlowFunctionsTest, TheCountdownAndTheSongClockAreReached) {
    Conductor::songPosition = 1234.5;
    PlayState::seenCutscene = false;
    const auto script = source("function go() return {startCountdown(), getSongPosition()} end");
    EXPECT_EQ(script->call("go").toString(), "[true,1234.5]");
    EXPECT_TRUE(PlayState::seenCutscene);
    PlayState::seenCutscene = false;
}
