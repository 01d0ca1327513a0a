#include <gtest/gtest.h>

#include "LuaHost.h"
#include "backend/Conductor.h"

using SongFlowFunctionsTest = LuaGame;

TEST_F(SongFlowFunctionsTest, TheCountdownAndTheSongClockAreReached) {
    Conductor::songPosition = 1234.5;
    PlayState::seenCutscene = false;
    // The song clock is read before the countdown moves it back to the count-in.
    const auto script = source("function go() return {getSongPosition(), startCountdown()} end");
    EXPECT_EQ(script->call("go").toString(), "[1234.5,true]");
    EXPECT_TRUE(PlayState::seenCutscene);
    PlayState::seenCutscene = false;
}
