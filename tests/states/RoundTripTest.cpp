// The ways through the game on its generated content, from the title screen to the end of songs
// and back: a story week played to its end comes back to the story menu completed, with its
// score; songs of song selection come back to it with their scores saved, which opens the way on.
#include "GeneratedGame.h"
#include "orb/input/keyboard/OrbKey.h"
#include "states/FreeplayState.h"
#include "states/MainMenuState.h"

namespace {

class RoundTripTest : public GeneratedGame {
protected:
    // Through the title screen to the main menu, as a player starting the game.
    void startTheGame() {
        TitleState::initialized = false;
        enter(rt::make<TitleState>());
        frames(6 * 60);
        press(OrbKey::ENTER);
        press(OrbKey::ENTER);
        ASSERT_NE(reach<MainMenuState>(), nullptr);
    }
    // The song being played ends with that score; the notes still to come cost no health, as if
    // they had been hit.
    void endTheSong(int32_t score) {
        PlayState* play = reach<PlayState>(1800);
        ASSERT_NE(play, nullptr);
        frames(30);
        play->healthLoss = 0;
        play->songScore = score;
        EXPECT_TRUE(play->endSong());
        // The next state takes over on the following frames.
        framesUntil([&] { return current<PlayState>() != play; });
    }
};

TEST_F(RoundTripTest, AStoryWeekPlayedToItsEndIsCompletedWithItsScore) {
    startTheGame();
    if (HasFatalFailure()) return;
    // The story menu has no entry in the main menu; it opens on the week after the tutorial.
    StoryMenuState::weekCompleted->set("tutorial", true);
    StoryMenuState::curWeek = 1;
    StoryMenuState* menu = open(rt::make<StoryMenuState>());
    ASSERT_NE(menu, nullptr);
    press(OrbKey::ENTER);
    ASSERT_TRUE(menu->selectedWeek);
    const int32_t songs = PlayState::storyPlaylist->length();
    ASSERT_EQ(songs, 3);
    for (int32_t song = 0; song < songs; ++song) {
        SCOPED_TRACE(song);
        endTheSong(100);
        if (HasFatalFailure()) return;
    }
    menu = reach<StoryMenuState>();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(StoryMenuState::weekCompleted->get("week1").toBool());
    EXPECT_FALSE(menu->weekIsLocked("week2"));
    framesUntil([&] { return menu->lerpScore == 300; }, 120);
    EXPECT_EQ(menu->scoreText->text, "WEEK SCORE: 300");
    EXPECT_TRUE(missingAssetReports().empty());
}

TEST_F(RoundTripTest, SongsOfSongSelectionComeBackWithTheirScoresSaved) {
    startTheGame();
    if (HasFatalFailure()) return;
    press(OrbKey::ENTER);  // the first entry of the main menu: song selection
    FreeplayState* menu = reach<FreeplayState>();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->btnNextKii);
    for (const char* song : {"nocturnal-protocol", "the-lions-mouth"}) {
        SCOPED_TRACE(song);
        menu->selectSong(song);
        endTheSong(4200);
        if (HasFatalFailure()) return;
        menu = reach<FreeplayState>();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(Highscore::getScore(song, 2), 4200);
    }
    // Both songs scored: the way to the second main menu is shown.
    EXPECT_TRUE(menu->btnNextKii);
    EXPECT_TRUE(missingAssetReports().empty());
}

}  // namespace
