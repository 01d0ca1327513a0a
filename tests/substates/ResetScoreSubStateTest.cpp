/*
 * Opens the reset prompt on a running game, works it with key presses, and checks both what it
 * shows and which saved scores survive. The fixture adds two weeks to what MenuGame sets up, and
 * prompt() looks up the sub-state open on the current state. One test reaches the prompt through
 * the story menu, the other constructs it directly for a song.
 */
#include <gtest/gtest.h>

#include "../states/MenuGame.h"
#include "orb/animation/OrbAnimation.h"
#include "orb/animation/OrbAnimationController.h"
#include "platform/display/BitmapData.h"
#include "states/LoadingState.h"
#include "substates/ResetScoreSubState.h"

namespace {

class ResetScore : public MenuGame {
protected:
    void SetUp() override {
        MenuGame::SetUp();
        LoadingState::_loaded();
        // The list order decides the indices: "first" is 0 and "second" is 1, which is why one
        // press of DOWN leads to week 1 in the first test.
        write("mods/weeks/weekList.txt", "first\nsecond\n");
        week("first", R"(["Opening Act", "dad", [1, 2, 3]])", R"("weekName": "Tiny")");
        week("second", R"(["Late Song", "dad", [1, 2, 3]])", R"("weekName": "A Rather Long Week")");
    }
    void TearDown() override {
        LoadingState::_loaded();
        MenuGame::TearDown();
    }
    // The cast gives null both when no sub-state is open and when the open one is of another type,
    // so a false result means only that this prompt is not showing.
    ResetScoreSubState* prompt() { return dynamic_cast<ResetScoreSubState*>(game->_state->subState.get()); }
};

// The story menu's reset action asks about its chosen week and difficulty; "Yes" then accept
// erases that week's score, "No" (the first choice) keeps it.
TEST_F(ResetScore, TheStoryMenuResetsItsChosenWeek) {
    enter(rt::make<StoryMenuState>());
    StoryMenuState* menu = reach<StoryMenuState>();
    ASSERT_TRUE(menu);
    press(OrbKey::DOWN);
    // Both weeks get a score, so that erasing the wrong one, or both, would show.
    Highscore::saveWeekScore("second", 900, menu->curDifficulty);
    Highscore::saveWeekScore("first", 700, menu->curDifficulty);

    press(OrbKey::R);
    ResetScoreSubState* shown = prompt();
    ASSERT_TRUE(shown);
    EXPECT_FALSE(menu->persistentUpdate);
    EXPECT_EQ(shown->week, 1);
    EXPECT_FALSE(shown->icon) << "week mode shows no icon";
    ASSERT_EQ(shown->alphabetArray->length(), 2);
    auto* name = shown->alphabetArray->get(1).as<Alphabet>();
    EXPECT_EQ(name->text, "A Rather Long Week (Normal)?");
    // The length that counts includes the suffix: the week name alone has exactly 18 characters,
    // and " (Normal)?" brings it to 28. The song test's "short (Normal)?" has 15 and keeps scale
    // 1.
    EXPECT_DOUBLE_EQ(name->scaleX, 0.8) << "more than 18 characters";
    EXPECT_NEAR(name->x, (1280 - name->get_width()) * 0.5, 1e-6) << "a week's row is centred exactly";
    EXPECT_FALSE(shown->onYes);
    EXPECT_DOUBLE_EQ(shown->noText->scale->x, 1);
    EXPECT_DOUBLE_EQ(shown->yesText->scale->x, 0.75);

    press(OrbKey::ENTER);
    EXPECT_FALSE(prompt()) << "accept with No closes";
    EXPECT_EQ(Highscore::getWeekScore("second", menu->curDifficulty), 900);
    EXPECT_TRUE(menu->persistentUpdate);

    // The prompt is looked up afresh from here on, since the earlier pointer belongs to the one
    // that was closed.
    press(OrbKey::R);
    ASSERT_TRUE(prompt());
    press(OrbKey::LEFT);
    EXPECT_TRUE(prompt()->onYes);
    press(OrbKey::RIGHT);
    EXPECT_FALSE(prompt()->onYes) << "both directions only toggle";
    // The choice has gone No, Yes, No, and this third press makes it Yes again, so the accept that
    // follows erases.
    press(OrbKey::RIGHT);
    press(OrbKey::ENTER);
    EXPECT_FALSE(prompt());
    EXPECT_EQ(Highscore::getWeekScore("second", menu->curDifficulty), 0);
    EXPECT_EQ(Highscore::getWeekScore("first", menu->curDifficulty), 700) << "only the chosen week";
}

// Song mode: the name keeps scale 1 up to 18 characters, the icon stands left of it, and its
// second picture shows while "Yes" is chosen; back cancels.
TEST_F(ResetScore, ASongPromptShowsTheIconAndCancelsOnBack) {
    enter(rt::make<StoryMenuState>());
    StoryMenuState* menu = reach<StoryMenuState>();
    ASSERT_TRUE(menu);
    // Two square pictures side by side: normal and losing.
    folder("mods/images/icons");
    // At 300 by 150 the sheet holds two pictures of 150 by 150, numbered 0 and 1; curFrame 1 below
    // is the second.
    platform::BitmapData(300, 150, true, 0xFF00FF00).savePng("mods/images/icons/dad.png");
    Highscore::saveScore("short", 500, 1, 0.5);
    // The prompt is opened by hand here, so the menu is first put in the state that its own reset
    // key leaves it in.
    menu->persistentUpdate = false;
    menu->openSubState(rt::make<ResetScoreSubState>("short", 1, "dad"));
    step();
    ResetScoreSubState* shown = prompt();
    ASSERT_TRUE(shown);
    auto* name = shown->alphabetArray->get(1).as<Alphabet>();
    EXPECT_EQ(name->text, "short (Normal)?");
    EXPECT_DOUBLE_EQ(name->scaleX, 1);
    ASSERT_TRUE(shown->icon);
    EXPECT_LT(shown->icon->x, name->x);
    press(OrbKey::LEFT);
    EXPECT_EQ(shown->icon->animation->get_curAnim()->curFrame, 1);
    press(OrbKey::BACKSPACE);
    EXPECT_FALSE(prompt());
    // "Yes" was chosen when back was pressed, so the surviving score proves that back cancels
    // whatever the choice.
    EXPECT_EQ(Highscore::getScore("short", 1), 500);
}

}  // namespace
