/*
 * Drives a song's course from scripts: the countdown, loading a chart, restarting, leaving and
 * starting a video. A call changes some things at once, such as the chart, the music volume or the
 * pause, while the new state arrives only as frames are stepped. The tests therefore check the
 * immediate effects first and then step until the expected state is current. Much of what changes
 * is static in PlayState, Song and Difficulty and is set or reset around the calls.
 */
#include <gtest/gtest.h>

#include "LuaHost.h"
#include "../states/SilentWav.h"
#include "backend/Conductor.h"
#include "backend/Controls.h"
#include "backend/Difficulty.h"
#include "backend/Paths.h"
#include "backend/Song.h"
#include "orb/addons/transition/OrbTransitionableState.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "states/FreeplayState.h"
#include "states/LoadingState.h"

using SongFlowFunctionsTest = LuaGame;

TEST_F(SongFlowFunctionsTest, TheCountdownAndTheSongClockAreReached) {
    Conductor::songPosition = 1234.5;
    PlayState::seenCutscene = false;
    // The clock is read first: the countdown moves it back before the song's start.
    const auto script = source("function go() local at = getSongPosition() return {at, startCountdown()} end");
    EXPECT_EQ(script->call("go").toString(), "[1234.5,true]");
    // Starting the countdown raised the flag that was cleared above. It is static, so it is
    // lowered again for later tests.
    EXPECT_TRUE(PlayState::seenCutscene);
    PlayState::seenCutscene = false;
}

namespace {

class SongChanges : public SongFlowFunctionsTest {
protected:
    void SetUp() override {
        SongFlowFunctionsTest::SetUp();
        // The menus reached read the menu actions.
        Controls::instance = rt::make<Controls>();
        write("mods/music/menuTheme.ogg", silentWav(200));
        write("mods/music/playing.ogg", silentWav(2000));
        // Music has to be playing beforehand, as the tests read its volume and playing state
        // through OrbG::sound->music.
        OrbG::sound->playMusic(rt::Value(Paths::music("playing")));
    }
    void TearDown() override {
        // Static values outlive the fixture's state, so they are cleared here before the base
        // tears down.
        PlayState::isStoryMode = false;
        Controls::instance = nullptr;
        SongFlowFunctionsTest::TearDown();
    }
    // Looks at the current state before each step, so a state already reached costs no frame. The
    // cast also accepts classes derived from S, and the frame limit keeps a switch that never
    // comes from hanging the test.
    template <class S>
    bool reached(int32_t frames = 300) {
        for (int32_t i = 0; i < frames; ++i) {
            if (dynamic_cast<S*>(OrbG::get_state().get())) return true;
            step();
        }
        return false;
    }
};

// loadSong without arguments reloads the current song at the current difficulty and switches
// through the loading screen; the music is held silent meanwhile.
TEST_F(SongChanges, LoadSongLoadsTheChartAndSwitchesThroughTheLoadingScreen) {
    write("mods/data/other/other.json", R"({"song":{"song":"Other","bpm":150,"notes":[]}})");
    write("mods/data/other/other-hard.json", R"({"song":{"song":"Other Hard","bpm":150,"notes":[]}})");
    Difficulty::list = rt::make<rt::Array>(std::initializer_list<rt::Value>{"Easy", "Normal", "Hard"});
    PlayState::storyDifficulty = 1;
    const auto script = source("function go(name, diff) return loadSong(name, diff) end");
    // Difficulty 2 is "Hard" in the list, which leads to other-hard.json. The two charts carry
    // different song names so that the one loaded can be told apart.
    script->call("go", rt::make<rt::Array>(std::initializer_list<rt::Value>{"other", 2}));
    EXPECT_EQ(rt::getField(PlayState::SONG, "song").toString(), "Other Hard");
    EXPECT_EQ(PlayState::storyDifficulty, 2);
    EXPECT_FALSE(state->persistentUpdate);
    EXPECT_FALSE(OrbG::sound->music->get_playing());
    EXPECT_DOUBLE_EQ(OrbG::sound->music->get_volume(), 0);
    EXPECT_TRUE(reached<LoadingState>());

    // Without a name the song comes from loadedSongName. Difficulty 1 is "Normal", whose chart
    // file has no suffix, so other.json is read.
    Song::loadedSongName = "other";
    PlayState::storyDifficulty = 1;
    source("loadSong()");
    EXPECT_EQ(rt::getField(PlayState::SONG, "song").toString(), "Other") << "the current song, default difficulty";
    EXPECT_EQ(PlayState::storyDifficulty, 1);
    // The list is shared, so the three names set above must not reach other tests.
    Difficulty::resetList();
}

TEST_F(SongChanges, RestartAndExitRequestTheirSwitches) {
    const auto script = source("function restart() return restartSong(true) end\n"
                               "function leave() return exitSong(true) end");
    EXPECT_TRUE(script->call("restart").toBool());
    // Pausing and silencing happen within the call; the state itself is replaced during the next
    // step.
    EXPECT_TRUE(host->paused);
    EXPECT_FALSE(host->persistentUpdate);
    EXPECT_DOUBLE_EQ(OrbG::sound->music->get_volume(), 0);
    EXPECT_TRUE(OrbTransitionableState::skipNextTransOut);
    step();
    EXPECT_NE(OrbG::get_state(), state) << "the state was rebuilt";

    // Set beforehand so that the false expected after leaving shows that exitSong cleared it.
    PlayState::chartingMode = true;
    EXPECT_TRUE(script->call("leave").toBool());
    EXPECT_TRUE(host->transitioning);
    EXPECT_FALSE(PlayState::chartingMode);
    // The menu music has replaced the song's already, before the freeplay menu is reached.
    EXPECT_EQ(OrbG::sound->music->_sound, Paths::music("menuTheme"));
    EXPECT_TRUE(reached<FreeplayState>());
}

TEST_F(SongChanges, StartVideoOfAMissingFileChangesNothing) {
    const auto script = source("luaDebugMode = true\nfunction go() return startVideo('nowhere') end");
    EXPECT_FALSE(script->call("go").toBool());
    // Reading back() of an empty list is undefined, so the test must stop here if nothing was
    // reported.
    ASSERT_FALSE(host->debugLines.empty());
    EXPECT_EQ(host->debugLines.back().first, "startVideo: Video file not found: nowhere");
    EXPECT_EQ(host->debugLines.back().second, 0xFFFF0000u);
    EXPECT_FALSE(host->inCutscene);
}

}  // namespace
