/*
 * Plays through the story menu with key presses on weeks written for each test, from choosing a
 * week to the screens it leads to. The week files and the week list must be written before the
 * menu is entered, as it loads them on the way in. Selection, completed weeks and the story
 * playlist are static, so they outlast a menu object. That is how a menu opened later sees what an
 * earlier one or a song left, and why some tests set them directly.
 */
#include "MenuGame.h"
#include "states/ErrorState.h"
#include "states/LoadingState.h"
#include "states/MainMenuState.h"
#include "states/editors/week/WeekEditorState.h"

namespace {

class StoryMenuStateTest : public MenuGame {
protected:
    void SetUp() override {
        MenuGame::SetUp();
        // LoadingState keeps its progress in static members, which outlive a test, so this is
        // called both before and after each one.
        LoadingState::_loaded();
        // Every switch of these tests runs its fade.
        OrbTransitionableState::skipNextTransIn = false;
    }
    void TearDown() override {
        LoadingState::_loaded();
        MenuGame::TearDown();
    }
    // Returns null when the menu does not become the current state, so callers assert on it first.
    // The pointer belongs to this visit: after leaving the menu, open it again for a new one.
    StoryMenuState* open() {
        enter(rt::make<StoryMenuState>());
        return reach<StoryMenuState>();
    }
};

TEST_F(StoryMenuStateTest, AcceptStartsTheWeekInThePlayStateThroughTheLoadingScreen) {
    write("mods/weeks/weekList.txt", "first\nsecond\n");
    week("first", R"(["Opening Act", "dad", [1, 2, 3]], ["Second Song", "dad", [1, 2, 3]])");
    week("second", R"(["Late Song", "dad", [1, 2, 3]])", R"("startUnlocked": false, "weekBefore": "first")");
    // Only the first song gets charts. The second has none, and the week still starts.
    chart("opening-act", "opening-act-hard");
    StoryMenuState* menu = open();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->loadedWeeks->length(), 2);
    EXPECT_EQ(menu->txtWeekTitle->text, "FIRST");
    EXPECT_EQ(menu->txtTracklist->text, "OPENING ACT\nSECOND SONG\n");
    EXPECT_EQ(Difficulty::getString(menu->curDifficulty, false), "Normal");

    // The second week is locked until the first is completed.
    press(OrbKey::DOWN);
    EXPECT_EQ(StoryMenuState::curWeek, 1);
    EXPECT_FALSE(menu->difficultySelectors->visible);
    press(OrbKey::ENTER);
    EXPECT_FALSE(menu->selectedWeek);
    press(OrbKey::UP);
    // One step right goes from Normal to Hard, the difficulty stored as index 2 below.
    press(OrbKey::RIGHT);
    EXPECT_EQ(Difficulty::getString(menu->curDifficulty, false), "Hard");

    press(OrbKey::ENTER);
    EXPECT_TRUE(menu->selectedWeek);
    EXPECT_TRUE(PlayState::isStoryMode);
    EXPECT_EQ(PlayState::storyDifficulty, 2);
    EXPECT_EQ(PlayState::storyWeek, 0);
    ASSERT_EQ(PlayState::storyPlaylist->length(), 2);
    EXPECT_EQ(PlayState::storyPlaylist->get(0).toString(), "Opening Act");
    EXPECT_FALSE(PlayState::SONG.isNull());
    EXPECT_NE(reach<PlayState>(), nullptr);

    // The play state marks the week completed at its end; the menu then opens the next week.
    StoryMenuState::weekCompleted->set("first", true);
    // Saved under difficulty 2 because the menu reopens on Hard, the last one used, and shows the
    // score of that difficulty.
    Highscore::saveWeekScore("first", 1234, 2);
    menu = open();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->weekIsLocked("second"));
    EXPECT_EQ(StoryMenuState::lastDifficultyName, "Hard");
    EXPECT_EQ(menu->intendedScore, 1234);
    // The target score is set at once, but the displayed one climbs towards it over several
    // frames.
    stepUntil([&] { return menu->lerpScore == 1234; }, 60);
    EXPECT_EQ(menu->scoreText->text, "WEEK SCORE: 1234");
}

// Two ways a week can fail to start: its song has no chart, or it has no songs at all. Either way
// the error is reported and the selection is not taken, so the menu still answers keys.
TEST_F(StoryMenuStateTest, AWeekWhoseChartIsMissingLeavesTheMenuUsable) {
    week("first", R"(["No Chart", "dad", [1, 2, 3]])");
    week("empty", "");
    StoryMenuState* menu = open();
    ASSERT_NE(menu, nullptr);
    for (int32_t weekPosition : {0, 1}) {
        StoryMenuState::curWeek = weekPosition;
        // A change of 0 moves nothing but makes the menu take up the curWeek set above.
        menu->changeWeek(0);
        // Emptied for each week, so that the error found afterwards comes from this key press.
        traces.clear();
        press(OrbKey::ENTER);
        EXPECT_FALSE(menu->selectedWeek);
        ASSERT_FALSE(traces.empty());
        // Searching backwards from position 0 can match only at the start, so this tests the
        // prefix.
        EXPECT_EQ(traces.back().rfind("ERROR! ", 0), 0u) << traces.back();
    }
    press(OrbKey::ESCAPE);
    EXPECT_TRUE(menu->movedBack);
    EXPECT_NE(reach<MainMenuState>(), nullptr);
}

TEST_F(StoryMenuStateTest, WithoutWeeksTheErrorScreenLeadsToTheWeekEditorOrBackToTheMainMenu) {
    // The week list names a week whose file is missing: it is skipped.
    write("mods/weeks/weekList.txt", "ghost\n");
    enter(rt::make<StoryMenuState>());
    auto* error = reach<ErrorState>();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->errorMsg,
              "NO WEEKS ADDED FOR STORY MODE\n\nPress ACCEPT to go to the Week Editor Menu.\nPress BACK to return to Main "
              "Menu.");
    press(OrbKey::ESCAPE);
    EXPECT_NE(reach<MainMenuState>(), nullptr);

    // Accept opens a new week, named "week1" whatever was edited before.
    WeekEditorState::weekFileName = "older";
    // The first visit ended in the main menu, so the error screen is entered afresh to try the
    // other key.
    enter(rt::make<StoryMenuState>());
    ASSERT_NE(reach<ErrorState>(), nullptr);
    press(OrbKey::ENTER);
    auto* editor = reach<WeekEditorState>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(WeekEditorState::weekFileName, "week1");
    EXPECT_EQ(editor->weekFile->get("storyName").toString(), "Your New Week");
}

TEST_F(StoryMenuStateTest, HiddenLockedWeeksAreLeftOutAndEveryOtherWeekKeepsItsListPosition) {
    write("mods/weeks/weekList.txt", "a\nhidden\nb\n");
    week("a", R"(["A", "dad", [1, 2, 3]])");
    week("hidden", R"(["H", "dad", [1, 2, 3]])", R"("startUnlocked": false, "weekBefore": "a", "hiddenUntilUnlocked": true)");
    week("b", R"(["B", "dad", [1, 2, 3]])");
    StoryMenuState* menu = open();
    ASSERT_NE(menu, nullptr);
    // Only "a" and "b" are loaded, at menu positions 0 and 1.
    ASSERT_EQ(menu->loadedWeeks->length(), 2);
    press(OrbKey::DOWN);
    EXPECT_EQ(menu->txtWeekTitle->text, "B");
    // storyWeek is the place in the full week list, where "hidden" still counts: "b" is second in
    // the menu but has index 2 there.
    EXPECT_EQ(PlayState::storyWeek, 2);
    // Moving down from the last shown week wraps round to the first.
    press(OrbKey::DOWN);
    EXPECT_EQ(StoryMenuState::curWeek, 0);
}

}  // namespace
