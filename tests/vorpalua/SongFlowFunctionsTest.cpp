#include <gtest/gtest.h>

#include "LuaHost.h"
#include "backend/Conductor.h"

using SongFlowFunctionsTest = LuaGame;

TEST_F(SongFlowFunctionsTest, TheCountdownAndTheSongClockAreReached) {
    Conductor::songPosition = 1234.5;
    PlayState::seenCutscene = false;
    // The clock is read first: the countdown moves it back before the song's start.
    const auto script = source("function go() local at = getSongPosition() return {at, startCountdown()} end");
    EXPECT_EQ(script->call("go").toString(), "[1234.5,true]");
    EXPECT_TRUE(PlayState::seenCutscene);
    PlayState::seenCutscene = false;
}
