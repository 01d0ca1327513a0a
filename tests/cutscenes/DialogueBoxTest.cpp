/*
 * Plays the pixel DialogueBox through key presses and checks its speakers, its look for each song
 * and the way it closes. The fixture writes the box's files, opens a box over a list of
 * ":speaker:text" lines and counts its three callbacks in members that the tests compare. A box
 * first has to open, which opened() waits for; after that an accept either completes the line
 * being typed or moves on, and closing takes many frames before the finish callback comes.
 */
#include "DialogueGame.h"
#include "PixelDialogueFiles.h"
#include "backend/MusicBeatState.h"
#include "backend/Song.h"
#include "orb/OrbG.h"
#include "cutscenes/DialogueBox.h"
#include "orb/animation/OrbAnimation.h"
#include "orb/animation/OrbAnimationController.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"
#include "runtime/Function.h"
#include "runtime/Reflect.h"

namespace {

class DialogueBoxTest : public DialogueGame {
protected:
    void SetUp() override {
        // The base must be set up first: it prepares the game and clears the sheet caches before
        // the files are written.
        DialogueGame::SetUp();
        PixelDialogueFiles::write();
    }
    void TearDown() override {
        // The song name is static and would otherwise carry over into later tests.
        Song::loadedSongName.reset();
        DialogueGame::TearDown();
    }
    // A box of the song over the lines, in a plain state, with counting callbacks.
    rt::Ref<DialogueBox> open(const std::string& song, std::vector<rt::Value> lines) {
        // Set before the box is made, because the song decides how the box looks.
        Song::loadedSongName = song;
        auto state = enter(rt::make<MusicBeatState>());
        auto box = rt::make<DialogueBox>(false, rt::make<rt::Array>(std::move(lines)));
        box->finishThing = counter(finished);
        box->nextDialogueThing = counter(next);
        box->skipDialogueThing = counter(skipped);
        state->add(box.get());
        return box;
    }
    rt::Value counter(int& calls) {
        // The function keeps a reference to the counter, so it must be given a variable that
        // outlives the box, such as the fixture's members.
        return rt::Value(rt::makeFunction("count", 0, [&calls](std::span<const rt::Value>) {
            ++calls;
            return rt::Value();
        }));
    }
    // Steps until the first line has started.
    void opened(const DialogueBox& box) {
        for (int i = 0; i < 60 && !box.dialogueStarted; ++i) step();
        // A failed ASSERT leaves this helper only; the calling test goes on.
        ASSERT_TRUE(box.dialogueStarted);
    }

    int finished = 0, next = 0, skipped = 0;
};

TEST_F(DialogueBoxTest, LinesSplitIntoSpeakerAndText) {
    struct Case {
        const char* line;
        const char* speaker;
        const char* text;
    };
    auto box = open("vevoza", {});
    // The speaker is what stands between the first two colons, and the text starts at the
    // speaker's length plus 2, whatever comes before. "x:bf:yo" is thus cut at 4, which leaves
    // ":yo", and "hello", with no speaker, is cut at 2. Later colons stay in the text and outer
    // blanks are trimmed.
    for (const Case c : {Case{":dad:Hi: there ", "dad", "Hi: there"}, Case{"x:bf:yo", "bf", ":yo"},
                         Case{"hello", "", "llo"}, Case{":bf:", "bf", ""}, Case{"", "", ""}}) {
        box->dialogueList = rt::make<rt::Array>(std::vector<rt::Value>{c.line});
        box->cleanDialog();
        EXPECT_EQ(box->curCharacter, c.speaker) << c.line;
        EXPECT_EQ(box->dialogueList->get(0), rt::Value(c.text)) << c.line;
    }
}

TEST_F(DialogueBoxTest, OpensThenAdvancesLineByLineAndClosesOnce) {
    const auto box = open("vevoza", {":dad:ab ab", ":bf:ba", ":bf:ab"});
    // Accept does nothing while the box is still opening; it is not remembered for the first line
    // either.
    accept();
    EXPECT_FALSE(box->dialogueStarted);
    EXPECT_EQ(skipped, 0);
    opened(*box);
    EXPECT_EQ(box->box->animation->get_name(), "normal");
    EXPECT_EQ(box->curCharacter, "dad");
    EXPECT_TRUE(box->portraitLeft->visible);
    EXPECT_FALSE(box->portraitRight->visible);
    // Starting the first line already counts as a next.
    EXPECT_EQ(next, 1);

    // The line is still being typed, so this press completes it and counts as a skip; the
    // following one advances.
    accept();
    EXPECT_EQ(skipped, 1);
    EXPECT_TRUE(box->dialogueEnded);
    EXPECT_TRUE(box->handSelect->visible);
    EXPECT_EQ(box->swagDialogue->text, "ab ab");
    accept();
    EXPECT_EQ(next, 2);
    // A line that is done is taken off the front of the list, so its length is the number of lines
    // left, the current one included.
    EXPECT_EQ(box->dialogueList->length(), 2);
    EXPECT_FALSE(box->portraitLeft->visible);
    EXPECT_TRUE(box->portraitRight->visible);
    EXPECT_FALSE(box->handSelect->visible);
    // Long enough for two letters to be typed, so the single accept after it advances instead of
    // completing the line.
    frames(20);
    accept();
    // The same speaker again does not replay the portrait's entrance.
    EXPECT_TRUE(box->portraitRight->animation->get_curAnim()->finished);
    frames(20);
    accept();
    EXPECT_TRUE(box->isEnding);
    // Keys pressed during the close must neither restart it nor cause a second finish.
    accept();
    back();
    // With the taps above this makes 90 steps since the closing one, and the finish callback is
    // still to come.
    frames(85);
    EXPECT_EQ(finished, 0);
    frames(10);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(box->alive);
    EXPECT_NEAR(box->box->alpha, 0, 1e-9);
}

TEST_F(DialogueBoxTest, BackClosesAtOnceAndEachSongDressesItsBox) {
    struct Case {
        const char* song;
        bool leftShown;
        uint32_t textColour;
    };
    for (const Case c : {Case{"vevoza", true, 0xFF3F2021}, Case{"blossoms", false, 0xFF3F2021},
                         Case{"brambles", false, 0xFFFFFFFF}, Case{"test", false, 0xFF3F2021}}) {
        // The finish count starts again for each song, while the skip count is left to add up: it
        // must stay 0 through all four.
        finished = 0;
        const auto box = open(c.song, {":dad:ab ab ab"});
        opened(*box);
        step();
        EXPECT_EQ(box->portraitLeft->visible, c.leftShown) << c.song;
        EXPECT_EQ(box->swagDialogue->color, c.textColour) << c.song;
        back();
        EXPECT_TRUE(box->isEnding);
        EXPECT_FALSE(box->skipText->visible);
        EXPECT_EQ(skipped, 0);
        frames(95);
        EXPECT_EQ(finished, 1) << c.song;
    }
}

TEST_F(DialogueBoxTest, EmptyLinesAndEmptyListsNeverHoldTheDialogue) {
    const auto box = open("vevoza", {":bf:", ":dad:"});
    opened(*box);
    // An empty text counts as fully typed when its line starts, so one accept is enough to move
    // on.
    EXPECT_TRUE(box->dialogueEnded);
    accept();
    EXPECT_EQ(box->curCharacter, "dad");
    EXPECT_TRUE(box->dialogueEnded);
    accept();
    EXPECT_TRUE(box->isEnding);
    frames(95);
    EXPECT_EQ(finished, 1);

    const auto empty = open("vevoza", {});
    opened(*empty);
    // With no line to show, the box starts closing by itself, without a key.
    EXPECT_TRUE(empty->isEnding);
    frames(95);
    // The count carries on from the first box, so 2 means one finish for each.
    EXPECT_EQ(finished, 2);
}

// A script that set the game's size near either end of the integer range, then makes a box by name:
// its sizes saturate (the picture too large for a bitmap is the script's error), nothing overflows.
TEST_F(DialogueBoxTest, AGameSizeAtTheIntegerEndIsNoOverflow) {
    enter(rt::make<MusicBeatState>());
    const int32_t width = OrbG::width, height = OrbG::height;
    const rt::Value game(rt::ClassInfo::byName("orb.OrbG"));
    // The lowest value is written as a subtraction to stay an int: 2147483648 does not fit one,
    // and the list needs a single type.
    for (const int32_t size : {2147483647, -2147483647 - 1}) {
        rt::setProperty(game, "width", rt::Value(size));
        rt::setProperty(game, "height", rt::Value(size));
        for (const auto& [name, args] : {std::pair{"cutscenes.DialogueBox", std::vector<rt::Value>{false, rt::make<rt::Array>()}},
                                         std::pair{"cutscenes.DialogueBoxVorpa", std::vector<rt::Value>{}}}) {
            try {
                rt::deref(rt::ClassInfo::byName(name)).construct(args);
            } catch (const rt::Error&) {
            }
        }
    }
    // The size is static, so it is put back before teardown and later tests rely on it.
    OrbG::width = width, OrbG::height = height;
}

}  // namespace
