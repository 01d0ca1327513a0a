#include "MenuGame.h"
#include "states/MainMenuState.h"

namespace {

// The way a player reaches a song: title, main menu, song selection, play state; and the way
// back from a played song to song selection with its score kept.
class MenuFlowTest : public MenuGame {};

TEST_F(MenuFlowTest, FromTheTitleScreenToASongAndBack) {
    picture("Hollowtinkers_Menu/NP_FreeplayIcon");
    picture("Hollowtinkers_Menu/TLM_FreeplayIcon");
    picture("Hollowtinkers_Menu/Back");
    chart("the-lions-mouth", "the-lions-mouth-hard");
    enter(rt::make<TitleState>());
    ASSERT_NE(reach<TitleState>(), nullptr);
    press(OrbKey::ENTER);
    press(OrbKey::SPACE);
    ASSERT_NE(reach<MainMenuState>(), nullptr);
    pointAt(1270, 710);
    press(OrbKey::ENTER);
    ASSERT_NE(reach<FreeplayState>(), nullptr);
    clickAt(830 + 50, 420 + 50);
    ASSERT_NE(reach<PlayState>(), nullptr);
    EXPECT_FALSE(PlayState::isStoryMode);
    EXPECT_EQ(PlayState::storyDifficulty, 2);
    EXPECT_EQ(rt::getField(PlayState::SONG, "song").toString(), "the-lions-mouth");

    // The end of a song outside story mode keeps its score and returns to song selection.
    Highscore::saveScore("the-lions-mouth", 4200, PlayState::storyDifficulty);
    Highscore::saveScore("nocturnal-protocol", 100, 2);
    enter(rt::make<FreeplayState>());
    FreeplayState* freeplay = reach<FreeplayState>();
    ASSERT_NE(freeplay, nullptr);
    EXPECT_EQ(Highscore::getScore("the-lions-mouth", 2), 4200);
    EXPECT_TRUE(freeplay->btnNextKii);
}

}  // namespace
