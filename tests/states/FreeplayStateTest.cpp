/*
 * Opens the freeplay screen on charts, audio and scores written by each test, then clicks a song
 * or reads its buttons. Picking a song first has to find a chart and its audio; only then does the
 * screen lock itself and hand over to the play state. Otherwise it stays usable and shows the
 * reason. The tests share static game data such as the current song and difficulty list, so they
 * set what they depend on.
 */
#include "MenuGame.h"
#include "orb/util/OrbSave.h"
#include "states/MainMenuState.h"

namespace {

class FreeplayStateTest : public MenuGame {
protected:
    void SetUp() override {
        MenuGame::SetUp();
        picture("Hollowtinkers_Menu/NP_FreeplayIcon");
        picture("Hollowtinkers_Menu/TLM_FreeplayIcon");
        picture("Hollowtinkers_Menu/Back");
        picture("Hollowtinkers_2_Menu/Next_Kii");
    }
    FreeplayState* open() {
        enter(rt::make<FreeplayState>());
        return reach<FreeplayState>();
    }
    // The point (230, 470), 50 pixels in from (180, 420) on both axes; a click there picks
    // nocturnal-protocol.
    static constexpr double kSongX = 180 + 50, kSongY = 420 + 50;
};

TEST_F(FreeplayStateTest, TheChartThatLoadsNamesTheDifficulty) {
    struct Case {
        bool hard, plain;
        int32_t difficulty;
        std::string file;
    };
    // With both charts present the hard one wins and gives difficulty 2; with the plain one alone
    // the result is 1, whose file suffix is empty.
    for (const Case& c : {Case{true, true, 2, "-hard"}, Case{false, true, 1, ""}}) {
        // Clears the charts of the case before, or its hard chart would still win in the second
        // case.
        std::filesystem::remove_all("mods/data");
        if (c.hard) chart("nocturnal-protocol", "nocturnal-protocol-hard");
        if (c.plain) chart("nocturnal-protocol", "nocturnal-protocol");
        // Emptied so that a song found after the click must come from this click.
        PlayState::SONG = rt::Value();
        FreeplayState* freeplay = open();
        ASSERT_NE(freeplay, nullptr);
        clickAt(kSongX, kSongY);
        EXPECT_TRUE(freeplay->selectedSomethin);
        ASSERT_FALSE(PlayState::SONG.isNull());
        EXPECT_EQ(PlayState::storyDifficulty, c.difficulty);
        EXPECT_FALSE(PlayState::isStoryMode);
        EXPECT_EQ(Difficulty::getFilePath(PlayState::storyDifficulty), c.file);
        EXPECT_NE(reach<PlayState>(), nullptr);
    }
}

// The chart's Song Name is its audio folder: a chart that names one without audio, or whose audio
// is no sound (text in its place), is refused with the reason on screen, and no song starts.
TEST_F(FreeplayStateTest, ASongWhoseAudioIsMissingIsRefusedWithTheReasonShown) {
    // The missing case has to run first, because the file written in the second pass stays on
    // disk.
    for (const bool noSound : {false, true}) {
        SCOPED_TRACE(noSound ? "no sound" : "missing");
        // The last argument is the Song Name inside the chart. It differs from the chart's folder,
        // so the audio is looked for in songs/nocturnal-protocolxy.
        chart("nocturnal-protocol", "nocturnal-protocol-hard", "Nocturnal ProtocolXY");
        if (noSound) write("mods/songs/nocturnal-protocolxy/Inst.ogg", std::string(4096, 'x'));
        FreeplayState* freeplay = open();
        ASSERT_NE(freeplay, nullptr);
        clickAt(kSongX, kSongY);
        EXPECT_FALSE(freeplay->selectedSomethin);
        EXPECT_NE(freeplay->failureShown.find(noSound ? "The song's audio is no sound the game can play: "
                                                        "songs/nocturnal-protocolxy/Inst.ogg"
                                                      : "The song's audio was not found: songs/nocturnal-protocolxy/Inst.ogg"),
                  std::string::npos)
            << freeplay->failureShown;
        // Keeps stepping for up to 180 frames, so a switch that comes late is caught too.
        EXPECT_FALSE(stepUntil([this] { return current<PlayState>() != nullptr; }, 180)) << "no song starts";
    }
}

TEST_F(FreeplayStateTest, ASongWithoutChartsIsRefusedAndTheScreenStaysUsable) {
    FreeplayState* freeplay = open();
    ASSERT_NE(freeplay, nullptr);
    clickAt(kSongX, kSongY);
    EXPECT_FALSE(freeplay->selectedSomethin);
    EXPECT_TRUE(PlayState::SONG.isNull());
    // The song under the mouse stays fully opaque and the other is dimmed, so the refusal did not
    // break the highlighting.
    EXPECT_DOUBLE_EQ(freeplay->btnNP->alpha, 1);
    EXPECT_DOUBLE_EQ(freeplay->btnTLM->alpha, 0.8);
    press(OrbKey::ESCAPE);
    EXPECT_NE(reach<MainMenuState>(), nullptr);
}

TEST_F(FreeplayStateTest, HardScoresOnBothSongsUnlockTheSecondMenuForGood) {
    // Three names in this order make index 2 the hard difficulty, which is the number the scores
    // below are saved under.
    Difficulty::list = rt::make<rt::Array>(std::initializer_list<rt::Value>{"Easy", "Normal", "Hard"});
    Highscore::saveScore("nocturnal-protocol", 500, 2);
    FreeplayState* freeplay = open();
    // A hard score on one song is not enough, and the flag is not written yet.
    EXPECT_FALSE(freeplay->btnNextKii);
    EXPECT_TRUE(rt::getField(OrbG::save->get_data(), "menu2Unlocked").isNull());

    Highscore::saveScore("the-lions-mouth", 700, 2);
    freeplay = open();
    ASSERT_TRUE(freeplay->btnNextKii);
    EXPECT_DOUBLE_EQ(freeplay->btnNextKii->x, 1130);
    EXPECT_DOUBLE_EQ(freeplay->btnNextKii->y, 310);

    // The flag was written to disk: a new save object reads it, and reset scores keep the button.
    Highscore::resetSong("nocturnal-protocol", 2);
    // Without the stored flag the button would be gone here, since one of the two scores it was
    // earned with has just been reset.
    rebindSave();
    freeplay = open();
    EXPECT_TRUE(freeplay->btnNextKii);
}

}  // namespace
