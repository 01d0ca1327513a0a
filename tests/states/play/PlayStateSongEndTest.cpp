/*
 * Checks how a song ends: by death, by `endSong` called directly, by running out without playable
 * audio, and as the last song of a story week. It also checks what a pausing sub-state holds. Each
 * test loads its chart before `play`, and edits to `SONG` go between the two. Story mode and the
 * week list are statics that outlive a state, so the tests that set them put them back at their
 * end.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "PlayStateSong.h"
#include "backend/Achievements.h"
#include "backend/ClientPrefs.h"
#include "backend/Conductor.h"
#include "backend/Highscore.h"
#include "backend/WeekData.h"
#include "orb/OrbSubState.h"
#include "orb/tweens/misc/VarTween.h"
#include "orb/util/OrbTimerManager.h"
#include "orb/util/OrbSave.h"
#include "runtime/Record.h"
#include "states/StoryMenuState.h"

namespace {

class PlayStateSongEnd : public PlayStateSong {};

// No frame is stepped between these calls, so each result follows from the flags and health set
// just before it. Health of 0.0001 still counts as alive, and with instant kill a health of 1 ends
// in death only when the check is told of a miss by its `true` argument.
TEST_F(PlayStateSongEnd, HealthAtZeroEndsInDeathUnlessPractising) {
    chart({""});
    const auto state = play();
    state->set_health(0.0001);
    EXPECT_FALSE(state->doDeathCheck());
    state->practiceMode = true;
    state->set_health(0);
    EXPECT_FALSE(state->doDeathCheck()) << "practice never dies";
    state->practiceMode = false;
    state->instakillOnMiss = true;
    state->set_health(1);
    EXPECT_FALSE(state->doDeathCheck()) << "the frame's check with health left";
    EXPECT_TRUE(state->doDeathCheck(true)) << "a miss with instant kill";
    EXPECT_TRUE(state->isDead);
    EXPECT_TRUE(state->boyfriend->stunned);
    EXPECT_EQ(PlayState::deathCounter, 1);
    EXPECT_FALSE(state->doDeathCheck(true)) << "one death is counted once";
    EXPECT_EQ(PlayState::deathCounter, 1);
}

TEST_F(PlayStateSongEnd, ABotPlayedSongStillSavesItsScore) {
    chart({""});
    const auto state = play();
    state->cpuControlled = true;
    state->songScore = 1234;
    EXPECT_TRUE(state->endSong());
    EXPECT_EQ(Highscore::getScore("test", PlayState::storyDifficulty), 1234);
    EXPECT_TRUE(state->endingSong);
    EXPECT_FALSE(state->canPause);
    EXPECT_TRUE(state->transitioning);
    // The second score is the higher one, so even a save that keeps only the best would show it in
    // the check below.
    state->songScore = 5000;
    state->endSong();
    EXPECT_EQ(Highscore::getScore("test", PlayState::storyDifficulty), 1234) << "a second end saves nothing";
}

// A chart whose Song Name names no audio folder: the song says so on screen and, ended, counts as
// nothing played: no score, no achievement, no week completed.
TEST_F(PlayStateSongEnd, ASongWithoutItsAudioSaysSoAndNeverCountsAsPlayed) {
    // Both modes run within one game, so the week map, the achievements and the missing-audio flag
    // are set afresh in each pass; nothing left by the first can decide the second.
    for (const bool story : {false, true}) {
        SCOPED_TRACE(story ? "story" : "freeplay");
        WeekData::weeksList = rt::make<rt::Array>(std::initializer_list<rt::Value>{"week1"});
        PlayState::storyWeek = 0;
        StoryMenuState::weekCompleted = rt::make<rt::StringMap>();
        Achievements::achievementsUnlocked = rt::make<rt::Array>();
        PlayState::isStoryMode = story;
        PlayState::storyPlaylist = rt::make<rt::Array>(std::initializer_list<rt::Value>{"Test"});
        PlayState::campaignAudioMissing = false;
        chart({""});
        // The tracks lie in songs/test, and renaming the loaded song makes the state look in
        // songs/testxy. This must come after `chart`, which loads the song, and before `play`.
        rt::setField(PlayState::SONG, "song", "TestXY");
        const auto state = play();
        EXPECT_NE(state->failureShown.find("The song's audio was not found: songs/testxy/Inst.ogg"), std::string::npos)
            << state->failureShown;
        state->songScore = 300;
        state->ratingPercent = 0.1;  // enough for "ur_bad"
        EXPECT_TRUE(state->endSong());
        EXPECT_EQ(Highscore::getScore("test", PlayState::storyDifficulty), 0);
        EXPECT_EQ(Achievements::achievementsUnlocked->length(), 0);
        if (story) {
            stepUntil([] { return dynamic_cast<StoryMenuState*>(OrbG::get_state().get()) != nullptr; }, 600);
            EXPECT_FALSE(StoryMenuState::weekCompleted->get("week1").toBool());
        }
    }
    PlayState::isStoryMode = false;
    PlayState::campaignAudioMissing = false;
    WeekData::weeksList = rt::make<rt::Array>();
}

// A chart whose audio is there but is no sound is played as one without audio: the reason on
// screen, and the song goes on to its end rather than standing still on a stand-in.
TEST_F(PlayStateSongEnd, ASongWhoseAudioIsNoSoundPlaysOnAsOneWithout) {
    for (const bool noSound : {false, true}) {
        SCOPED_TRACE(noSound ? "no sound" : "missing");
        chart({""}, 3000);
        rt::setField(PlayState::SONG, "song", "TestXY");
        // The first pass needs the folder absent; the second then puts 4096 bytes of `x` there, a
        // file that exists but holds no sound.
        std::filesystem::remove_all("mods/songs/testxy");
        if (noSound) write("mods/songs/testxy/Inst.ogg", std::string(4096, 'x'));
        const auto state = play();
        EXPECT_NE(state->failureShown.find(noSound ? "The song's audio is no sound the game can play: songs/testxy/Inst.ogg"
                                                   : "The song's audio was not found: songs/testxy/Inst.ogg"),
                  std::string::npos)
            << state->failureShown;
        double last = -1e9;
        int32_t still = 0;
        // At 17 ms a step, 600 steps are 10.2 s, enough for the countdown and the 3 s song. Frames
        // count as still only once the song has started, and any movement sets the count back to
        // 0, so it takes 30 unmoved frames in a row, about half a second, to fail.
        for (int32_t i = 0; i < 600 && !state->endingSong; ++i) {
            step();
            if (!state->startingSong) still = Conductor::songPosition == last ? still + 1 : 0;
            last = Conductor::songPosition;
            ASSERT_LT(still, 30) << "the song stands still at " << last;
        }
        EXPECT_TRUE(state->endingSong) << "the song reached its end";
        EXPECT_GT(last, 2000) << "after playing its length";
    }
}

// The last song of a story week returns to the story menu; the week counts as completed, in
// memory and in the save, only when played without practice.
TEST_F(PlayStateSongEnd, TheLastSongOfAWeekReturnsToTheStoryMenu) {
    // Practice goes first because the save, unlike the map in memory, is not emptied between
    // passes: a week saved as completed could still be there when the practice pass looks.
    for (const bool practice : {true, false}) {
        // The story menu reloads the week list.
        WeekData::weeksList = rt::make<rt::Array>(std::initializer_list<rt::Value>{"week1"});
        PlayState::storyWeek = 0;
        StoryMenuState::weekCompleted = rt::make<rt::StringMap>();
        ClientPrefs::data->gameplaySettings->set("practice", practice);
        PlayState::isStoryMode = true;
        PlayState::storyPlaylist = rt::make<rt::Array>(std::initializer_list<rt::Value>{"Test"});
        PlayState::campaignScore = 0;
        chart({""});
        const auto state = play();
        state->songScore = 300;
        EXPECT_TRUE(state->endSong());
        stepUntil([] { return dynamic_cast<StoryMenuState*>(OrbG::get_state().get()) != nullptr; }, 600);
        EXPECT_TRUE(dynamic_cast<StoryMenuState*>(OrbG::get_state().get())) << practice;
        EXPECT_EQ(PlayState::campaignScore, 300) << practice;
        EXPECT_EQ(StoryMenuState::weekCompleted->get("week1").toBool(), !practice);
        const rt::Value saved = rt::getField(OrbG::save->get_data(), "weekCompleted");
        // A save without the map counts as not completed: the left side is then false, as the
        // practice pass expects.
        EXPECT_EQ(saved.asStringMap() && saved.asStringMap()->get("week1").toBool(), !practice);
    }
    ClientPrefs::data->gameplaySettings->remove("practice");
    PlayState::isStoryMode = false;
    WeekData::weeksList = rt::make<rt::Array>();
}

TEST_F(PlayStateSongEnd, APausingSubStateHoldsTimersAndTweensUntilItCloses) {
    chart({""});
    const auto state = play();
    // Timer and tween both last 10 s, far beyond the single 17 ms step below, so inactive there
    // means held, not finished.
    auto timer = rt::make<OrbTimer>();
    timer->start(10);
    auto target = rt::make<OrbObject>();
    auto tween = OrbTween::tween(rt::Value(target), rt::Value(rt::make<rt::Record>(
                                                         std::initializer_list<std::pair<rt::Name, rt::Value>>{{"x", 100}})),
                                 10);
    state->paused = true;
    state->openSubState(rt::make<OrbSubState>());
    step();
    EXPECT_FALSE(timer->active);
    EXPECT_FALSE(tween->active);
    state->closeSubState();
    EXPECT_FALSE(state->paused);
    EXPECT_TRUE(timer->active);
    EXPECT_TRUE(tween->active);

    // Closing cleared `paused`, so this sub-state opens over a game that plays on.
    state->openSubState(rt::make<OrbSubState>());
    EXPECT_TRUE(timer->active) << "a sub-state opened while playing holds nothing";
    state->closeSubState();
}

}  // namespace
