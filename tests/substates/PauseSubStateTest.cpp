#include <gtest/gtest.h>

#include "OverlaySong.h"
#include "backend/Difficulty.h"
#include "backend/WeekData.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "states/FreeplayState.h"
#include "states/StoryMenuState.h"
#include "substates/PauseSubState.h"

namespace {

class Pause : public OverlaySong {
protected:
    void TearDown() override {
        PlayState::chartingMode = false;
        PlayState::isStoryMode = false;
        ClientPrefs::data->gameplaySettings->remove("practice");
        Difficulty::resetList();
        WeekData::weeksList = rt::make<rt::Array>();
        OverlaySong::TearDown();
    }
    // The play state on the loaded chart once its countdown has started, so that the pause
    // action is taken.
    rt::Ref<PlayState> playToCountdown() {
        auto state = play();
        stepUntil([&] { return state->startedCountdown; }, 200);
        return state;
    }
    void toSongStart(PlayState& state) {
        stepUntil([&] { return !state.startingSong; }, 400);
    }
    // Opens the menu with the pause key.
    PauseSubState* pause() {
        press(OrbKey::ENTER);
        return overlay<PauseSubState>();
    }
    static std::vector<std::string> entries(const PauseSubState& menu) {
        std::vector<std::string> out;
        for (const rt::Value& entry : menu.menuItems->items) out.push_back(entry.toString());
        return out;
    }
};

using Entries = std::vector<std::string>;

// The menu lists of free play (one difficulty), story mode (several) and the chart editor's
// play test (charting mode, during the countdown and once the song has started).
TEST_F(Pause, TheListFollowsTheModeAndTheDifficulties) {
    Difficulty::list = rt::make<rt::Array>(std::initializer_list<rt::Value>{"Normal"});
    chart({""}, 8000);
    auto state = playToCountdown();
    PauseSubState* menu = pause();
    ASSERT_TRUE(menu);
    EXPECT_TRUE(state->paused);
    EXPECT_EQ(entries(*menu), (Entries{"Resume", "Restart Song", "Options", "Exit to menu"}));
    EXPECT_EQ(menu->grpMenuShit->length, 4);
    press(OrbKey::ENTER);
    EXPECT_FALSE(overlay<PauseSubState>()) << "Resume closes the menu";
    EXPECT_FALSE(state->paused);

    Difficulty::list = rt::make<rt::Array>(std::initializer_list<rt::Value>{"Easy", "Normal", "Hard"});
    PlayState::isStoryMode = true;
    menu = pause();
    ASSERT_TRUE(menu);
    EXPECT_EQ(entries(*menu), (Entries{"Resume", "Restart Song", "Change Difficulty", "Options", "Exit to menu"}));
    EXPECT_EQ(rt::Value(menu->difficultyChoices).toString(), "[Easy,Normal,Hard,BACK]");
    press(OrbKey::BACKSPACE);

    PlayState::chartingMode = true;
    menu = pause();
    ASSERT_TRUE(menu);
    EXPECT_EQ(entries(*menu), (Entries{"Resume", "Restart Song", "Leave Charting Mode", "End Song",
                                       "Toggle Practice Mode", "Toggle Botplay", "Change Difficulty", "Options",
                                       "Exit to menu"}))
        << "no Skip Time during the countdown";
    press(OrbKey::BACKSPACE);
    toSongStart(*state);
    menu = pause();
    ASSERT_TRUE(menu);
    EXPECT_EQ(entries(*menu), (Entries{"Resume", "Restart Song", "Leave Charting Mode", "Skip Time", "End Song",
                                       "Toggle Practice Mode", "Toggle Botplay", "Change Difficulty", "Options",
                                       "Exit to menu"}));
    EXPECT_TRUE(menu->skipTimeText);
}

// Up on the first entry highlights the last; the highlighted entry is fully opaque.
TEST_F(Pause, SelectionWrapsAndPracticeCanBeToggled) {
    PlayState::chartingMode = true;
    chart({""});
    auto state = playToCountdown();
    PauseSubState* menu = pause();
    ASSERT_TRUE(menu);
    press(OrbKey::UP);
    EXPECT_EQ(menu->curSelected, menu->menuItems->length() - 1);
    EXPECT_DOUBLE_EQ(static_cast<OrbText*>(menu->grpMenuShit->memberAt(menu->curSelected))->alpha, 1);
    EXPECT_DOUBLE_EQ(static_cast<OrbText*>(menu->grpMenuShit->memberAt(0))->alpha, 0.6);
    press(OrbKey::DOWN);
    EXPECT_EQ(menu->curSelected, 0);
    for (int32_t i = 0; i < 4; ++i) press(OrbKey::DOWN);
    ASSERT_EQ(menu->menuItems->get(menu->curSelected).toString(), "Toggle Practice Mode");
    press(OrbKey::ENTER);
    EXPECT_TRUE(state->practiceMode);
    EXPECT_TRUE(menu->practiceText->visible);
    EXPECT_TRUE(PlayState::changedDifficulty);
    EXPECT_EQ(overlay<PauseSubState>(), menu) << "a toggle leaves the menu open";
}

// The play test's ten entries do not all fit below the title: the list scrolls so that the
// highlighted entry is always on the screen, and no entry is shown cut by its bottom edge.
class PauseOnTheGamesScreen : public Pause {
protected:
    void SetUp() override {
        gameWidth = 1280;
        gameHeight = 720;
        Pause::SetUp();
    }
};

TEST_F(PauseOnTheGamesScreen, ALongListScrollsToTheHighlight) {
    PlayState::chartingMode = true;
    chart({""}, 8000);
    auto state = playToCountdown();
    toSongStart(*state);
    PauseSubState* menu = pause();
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->menuItems->length(), 10);
    const auto entry = [&](int32_t i) { return static_cast<OrbText*>(menu->grpMenuShit->memberAt(i)); };
    for (int32_t step = 0; step < 12; ++step) {
        SCOPED_TRACE(menu->menuItems->get(menu->curSelected).toString());
        EXPECT_TRUE(entry(menu->curSelected)->visible);
        for (int32_t i = 0; i < 10; ++i)
            if (entry(i)->visible) {
                EXPECT_GE(entry(i)->y, 150) << i;
                EXPECT_LE(entry(i)->y + entry(i)->height, OrbG::height) << i;
            }
        press(step < 6 ? OrbKey::UP : OrbKey::DOWN);
    }
}

// "Skip Time": a tap moves one second, left at 0:00 wraps to the song's length less a second,
// and holding moves 45 s of song a second after half a second.
TEST_F(Pause, SkipTimeStepsWrapsAndRuns) {
    ClientPrefs::data->gameplaySettings->set("practice", true);
    chart({""}, 30000);
    auto state = play();
    toSongStart(*state);
    PauseSubState* menu = pause();
    ASSERT_TRUE(menu);
    for (int32_t i = 0; i < 3; ++i) press(OrbKey::DOWN);
    ASSERT_EQ(menu->menuItems->get(menu->curSelected).toString(), "Skip Time");
    menu->curTime = 0;
    press(OrbKey::LEFT);
    const double length = OrbG::sound->music->get_length();
    EXPECT_NEAR(menu->curTime, length - 1000, 1e-6);
    press(OrbKey::RIGHT);
    EXPECT_NEAR(menu->curTime, 0, 1e-6) << "past the end continues from the start";
    EXPECT_EQ(menu->skipTimeText->text, "0:00 / 0:30");

    menu->curTime = 1000;
    keyDown(OrbKey::RIGHT);
    for (int32_t i = 0; i < 45; ++i) step();
    keyUp(OrbKey::RIGHT);
    step();
    // 1 s for the tap, then (45 − 30) frames past the half second at 45 s of song per second.
    EXPECT_GT(menu->curTime, 2000 + 13 * 750);
    EXPECT_LT(menu->curTime, 2000 + 16 * 750);
}

TEST_F(Pause, AMissingChartLeavesTheMenuOpenWithItsName) {
    Difficulty::list = rt::make<rt::Array>(std::initializer_list<rt::Value>{"Normal", "Hard"});
    chart({""});
    auto state = playToCountdown();
    const int32_t difficulty = PlayState::storyDifficulty;
    PauseSubState* menu = pause();
    ASSERT_TRUE(menu);
    press(OrbKey::DOWN);
    press(OrbKey::DOWN);
    press(OrbKey::ENTER);
    ASSERT_EQ(menu->menuItems, menu->difficultyChoices);
    press(OrbKey::DOWN);
    press(OrbKey::ENTER);
    EXPECT_EQ(overlay<PauseSubState>(), menu);
    EXPECT_TRUE(menu->missingText->visible);
    EXPECT_TRUE(menu->missingTextBG->visible);
    EXPECT_EQ(menu->missingText->text, "ERROR WHILE LOADING CHART:\nMissing file: test/test-hard.json");
    EXPECT_EQ(PlayState::storyDifficulty, difficulty);
    press(OrbKey::DOWN);
    EXPECT_FALSE(menu->missingText->visible) << "the next selection hides it";
}

// "End Song" in charting mode takes every note off the song and ends it at once.
TEST_F(Pause, EndSongDropsTheNotesAndEndsTheSong) {
    PlayState::chartingMode = true;
    chart({"[3000, 0], [3500, 1]", "[3200, 2], [3600, 3]"}, 8000);
    auto state = play();
    toSongStart(*state);
    ASSERT_EQ(state->unspawnNotes->length(), 4);
    const rt::Ref<Note> waiting(state->unspawnNotes->get(0).as<Note>());
    PauseSubState* menu = pause();
    ASSERT_TRUE(menu);
    for (int32_t i = 0; i < 4; ++i) press(OrbKey::DOWN);
    ASSERT_EQ(menu->menuItems->get(menu->curSelected).toString(), "End Song");
    press(OrbKey::ENTER);
    EXPECT_FALSE(overlay<PauseSubState>());
    EXPECT_EQ(state->unspawnNotes->length(), 0);
    EXPECT_EQ(state->notes->length, 0);
    EXPECT_FALSE(waiting->exists) << "a dropped note is destroyed";
    EXPECT_TRUE(state->endingSong);
}

TEST_F(Pause, RestartBuildsANewPlayState) {
    chart({""});
    auto state = playToCountdown();
    ASSERT_TRUE(pause());
    press(OrbKey::DOWN);
    press(OrbKey::ENTER);
    stepUntil([&] { return PlayState::instance && PlayState::instance != state.get(); }, 300);
    EXPECT_NE(PlayState::instance, state.get());
    EXPECT_TRUE(PlayState::instance);
}

// "Exit to menu" returns to the story menu from story mode and to song selection otherwise,
// with the run's flags reset and the menu music playing.
TEST_F(Pause, ExitReturnsToTheMenuOfTheMode) {
    for (const bool story : {false, true}) {
        PlayState::isStoryMode = story;
        PlayState::chartingMode = true;
        PlayState::deathCounter = 3;
        WeekData::weeksList = rt::make<rt::Array>(std::initializer_list<rt::Value>{"week1"});
        chart({""});
        auto state = playToCountdown();
        PauseSubState* menu = pause();
        ASSERT_TRUE(menu);
        press(OrbKey::UP);
        ASSERT_EQ(menu->menuItems->get(menu->curSelected).toString(), "Exit to menu");
        press(OrbKey::ENTER);
        EXPECT_EQ(PlayState::deathCounter, 0);
        EXPECT_FALSE(PlayState::chartingMode);
        EXPECT_EQ(OrbG::sound->music->_sound, Paths::music("menuTheme"));
        const bool reached = stepUntil(
            [&] { return story ? current<StoryMenuState>() != nullptr : current<FreeplayState>() != nullptr; }, 300) < 300;
        EXPECT_TRUE(reached) << (story ? "story" : "free play");
    }
}

// The scripts' picture shows beside the menu; a key that climbs out of the images folder shows
// nothing of the file it names.
TEST_F(Pause, TheScriptPictureStaysInsideTheImagesFolder) {
    png("mods/images/art.png", 0xFF00FF00, 40);
    png("mods/outside.png", 0xFF00FF00, 30);
    chart({""});
    auto state = playToCountdown();
    for (const auto& [key, width] : {std::pair{"art", 40.0}, std::pair{"../outside", 0.0}}) {
        state->variables->set("renderDePausa", key);
        PauseSubState* menu = pause();
        ASSERT_TRUE(menu) << key;
        auto* art = dynamic_cast<OrbSprite*>(menu->memberAt(1));
        ASSERT_TRUE(art);
        if (width > 0) EXPECT_EQ(art->width, width) << key;
        else EXPECT_NE(art->width, 30) << key;
        press(OrbKey::BACKSPACE);
    }
}

TEST_F(Pause, ThePauseSongFollowsTheSettingAndTheScripts) {
    struct Case {
        std::optional<std::string> songName;
        const char* setting;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {std::nullopt, "Tea Time", "tea-time"},
        {"Breakfast", "Tea Time", "breakfast"},
        {"Breakfast", "None", std::nullopt},
        {"none", "Tea Time", std::nullopt},
    };
    for (const Case& c : cases) {
        PauseSubState::songName = c.songName;
        ClientPrefs::data->pauseMusic = c.setting;
        EXPECT_EQ(PauseSubState().getPauseSong(), c.expected) << c.setting;
    }
    PauseSubState::songName = std::nullopt;
}

}  // namespace
