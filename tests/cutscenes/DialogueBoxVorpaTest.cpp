/*
 * Checks the JSON-driven DialogueBoxVorpa: its bubble animations, the portraits that slide in and
 * out, its keys and its handling of incomplete scripts. The base fixture writes the letters,
 * sounds, bubble and default portrait; a test adds further portraits before it opens a box, since
 * the box loads them by the names in its script. open() also runs the one frame in which the box
 * ignores keys, so a test can press keys straight away. Accept completes a line or starts the
 * next, and back closes the whole dialogue.
 */
#include "DialogueFiles.h"
#include "backend/MusicBeatState.h"
#include "cutscenes/DialogueBoxVorpa.h"
#include "orb/animation/OrbAnimation.h"
#include "orb/animation/OrbAnimationController.h"
#include "runtime/Function.h"

namespace {

class DialogueBoxVorpaTest : public DialogueFiles {
protected:
    // A box over the script, in a plain state, with counting callbacks; its ignored first frame run.
    rt::Ref<DialogueBoxVorpa> open(const std::string& json) {
        auto state = enter(rt::make<MusicBeatState>());
        auto box = rt::make<DialogueBoxVorpa>(script(json));
        box->finishThing = counter(finished);
        box->nextDialogueThing = counter(next);
        box->skipDialogueThing = counter(skipped);
        state->add(box.get());
        step();
        return box;
    }
    rt::Value counter(int& calls) {
        return rt::Value(rt::makeFunction("count", 0, [&calls](std::span<const rt::Value>) {
            ++calls;
            return rt::Value();
        }));
    }
    // Gives an empty string when no animation is playing, so a comparison fails instead of reading
    // an empty optional.
    static std::string bubbleOf(const DialogueBoxVorpa& box) { return box.box->animation->get_name().value_or(""); }
    // The index follows the order in which portraits first appear in the script, not the line
    // number.
    static DialogueCharacter& speaker(const DialogueBoxVorpa& box, int32_t index) {
        return *box.arrayCharacters->get(index).as<DialogueCharacter>();
    }

    int finished = 0, next = 0, skipped = 0;
};

TEST_F(DialogueBoxVorpaTest, BubbleTypesAndSpeakingFrameRatesFollowTheLines) {
    portrait("pico", "left");
    const auto box = open(R"({"dialogue": [
        {"portrait": "pico", "expression": "talk", "text": "ab", "boxState": "normal", "speed": 0.05},
        {"portrait": "pico", "expression": "talk", "text": "ab", "boxState": "angry", "speed": 0.1},
        {"portrait": "pico", "expression": "talk", "text": "ab", "boxState": "angry", "speed": 1},
        {"portrait": "pico", "expression": "talk", "text": "ab", "boxState": "loud", "speed": 0}]})");
    struct Line {
        const char* bubble;
        double frameRate;
    };
    // The speaking rate follows 24 - (speed - 0.05) * 96 with a floor of 12: a speed of 0.1 gives
    // 24 - 4.8 = 19.2, 0 gives 28.8, and 1 would give -67.2 and is held at 12. The speaker stays
    // the same, so only the first line plays an opening animation; a change of type goes straight
    // to the new bubble.
    const std::vector<Line> lines{{"normalOpen", 24}, {"angry", 19.2}, {"angry", 12}, {"normal", 28.8}};
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            // Accept only when the line is unfinished: on a finished one it would already start
            // the next, and the key press below would then skip past the line to be checked.
            if (!box->daText->finishedText) accept();
            ASSERT_TRUE(box->daText->finishedText);
            // Read in the frame that starts the line: a line typed at once soon idles.
            keyDown(OrbKey::SPACE);
            step();
        }
        EXPECT_EQ(bubbleOf(*box), lines[i].bubble) << i;
        EXPECT_TRUE(box->box->flipX);
        EXPECT_NEAR(speaker(*box, 0).animation->get_curAnim()->frameRate, lines[i].frameRate, 1e-9) << i;
        EXPECT_EQ(speaker(*box, 0).animation->get_name(), "talk");
        if (i == 0) {
            frames(10);
            EXPECT_EQ(bubbleOf(*box), "normal");
        } else {
            keyUp(OrbKey::SPACE);
            step();
        }
    }
    // The unknown type is shown as "normal", but the script's own record keeps what was written.
    EXPECT_EQ(rt::getField(rt::getField(box->dialogueList, "dialogue").asArray()->get(3), "boxState"), rt::Value("loud"));
    EXPECT_EQ(box->lastBoxType, "normal");
}

TEST_F(DialogueBoxVorpaTest, BubbleOffsetsFollowTheAnimationAndTheMirroring) {
    portrait("pico", "left");
    const auto box = open(R"({"dialogue": [{"portrait": "pico", "text": "ab"}]})");
    struct Case {
        const char* anim;
        bool mirrored;
        double x, y;
    };
    // Angry bubbles start from (50, 65), centred angry ones from (50, 30) and the others from (10,
    // 0); an unmirrored bubble adds 10 to y. "angryOpen" unmirrored is therefore at 65 + 10 = 75.
    for (const Case c : {Case{"angry", true, 50, 65}, Case{"angryOpen", false, 50, 75}, Case{"center-angry", false, 50, 40},
                         Case{"center-angryOpen", true, 50, 30}, Case{"normal", true, 10, 0},
                         Case{"center-normalOpen", false, 10, 10}}) {
        box->box->animation->play(std::string(c.anim), true);
        box->box->set_flipX(c.mirrored);
        // Has to follow both calls above, since it reads the current animation and the mirroring.
        DialogueBoxVorpa::updateBoxOffsets(box->box.get());
        EXPECT_EQ(box->box->offset->x, c.x) << c.anim;
        EXPECT_EQ(box->box->offset->y, c.y) << c.anim;
    }
}

TEST_F(DialogueBoxVorpaTest, SpeakersSlideInFromTheirSidesAndBackOut) {
    portrait("lefty", "left", "[10, 5]");
    portrait("mid", "center");
    const auto box = open(R"({"dialogue": [{"portrait": "lefty", "text": "a"}, {"portrait": "bf", "text": "a"},
                                           {"portrait": "mid", "text": "a"}, {"portrait": "lefty", "text": "a"}]})");
    // Four lines but three portraits: "lefty" speaks twice and is loaded once.
    ASSERT_EQ(box->arrayCharacters->length(), 3);
    DialogueCharacter &lefty = speaker(*box, 0), &right = speaker(*box, 1), &mid = speaker(*box, 2);
    // 8 px frames at 0.7: 5 px wide.
    EXPECT_EQ(lefty.width, 5);
    // The left side rests at -60 plus the portrait's own x of 10. On the right it is the game
    // width less the portrait's width and 100, here 1175.
    EXPECT_EQ(lefty.startingPos, -50);
    EXPECT_EQ(right.startingPos, 1280 - 5 - 100);
    // A centred portrait slides vertically, so its startingPos is a y; until it speaks it waits
    // below the screen at 720 + 50.
    EXPECT_EQ(mid.startingPos, 60);
    EXPECT_EQ(mid.x, 640 - 2.5);
    EXPECT_EQ(mid.y, 720 + 50);
    // Enough frames for a slide to arrive, so the positions can be compared exactly.
    frames(12);
    EXPECT_EQ(lefty.x, -50);
    EXPECT_EQ(lefty.y, 65);
    // A silent side portrait waits 600 px outside its resting place: 1175 + 600 here, and -50 -
    // 600 = -650 for the left one later.
    EXPECT_EQ(right.x, 1175 + 600);
    EXPECT_GT(lefty.alpha, 0.5);

    accept();
    accept();
    EXPECT_EQ(bubbleOf(*box), "normalOpen");
    EXPECT_FALSE(box->box->flipX);
    frames(12);
    EXPECT_EQ(right.x, 1175);
    EXPECT_EQ(lefty.x, -650);
    // A hidden portrait keeps a tiny alpha rather than 0, so a test for exactly 0 would miss it.
    EXPECT_EQ(lefty.alpha, 0.00001);

    accept();
    accept();
    EXPECT_EQ(bubbleOf(*box), "center-normalOpen");
    EXPECT_EQ(box->box->offset->y, 10);
    frames(12);
    EXPECT_EQ(mid.y, 60);
    EXPECT_EQ(right.x, 1775);
}

TEST_F(DialogueBoxVorpaTest, AcceptCompletesThenAdvancesAndBackClosesOnce) {
    const auto box = open(R"({"dialogue": [{"portrait": "bf", "text": "ab ab ab"}, {"portrait": "bf", "text": "ab"},
                                           {"portrait": "bf", "text": "ba"}]})");
    // Unlike in the pixel box, the first line does not count as a next.
    EXPECT_EQ(next, 0);
    accept();
    EXPECT_TRUE(box->daText->finishedText);
    EXPECT_EQ(skipped, 1);
    EXPECT_EQ(box->currentText, 1);
    accept();
    EXPECT_EQ(next, 1);
    EXPECT_EQ(box->currentText, 2);
    // Closes with the third line still unread, and without counting as a skip.
    back();
    EXPECT_TRUE(box->dialogueEnded);
    EXPECT_EQ(skipped, 1);
    EXPECT_FALSE(box->skipText->visible);
    // The bubble closes by playing its opening animation backwards, so the name alone does not
    // tell the two apart; reversed does.
    EXPECT_EQ(bubbleOf(*box), "normalOpen");
    EXPECT_TRUE(box->box->animation->get_curAnim()->reversed);
    // A second back during the close must not lead to another finish.
    back();
    frames(120);
    EXPECT_EQ(finished, 1);
    // The end clears the box's own parts, so code that runs after the finish callback has to
    // expect null here.
    EXPECT_EQ(box->box, nullptr);
    EXPECT_EQ(box->bgFade, nullptr);
    EXPECT_EQ(box->arrayCharacters->length(), 0);
    EXPECT_FALSE(box->alive);
}

TEST_F(DialogueBoxVorpaTest, AKeyOnTheFirstFrameIsIgnored) {
    // Built by hand because open() would use up the ignored frame before the key is pressed.
    auto state = enter(rt::make<MusicBeatState>());
    auto box = rt::make<DialogueBoxVorpa>(script(R"({"dialogue": [{"portrait": "bf", "text": "ab ab"}]})"));
    state->add(box.get());
    accept();
    EXPECT_FALSE(box->ignoreThisFrame);
    // The text is too long to be typed in two steps, so a finished line could only come from the
    // key.
    EXPECT_FALSE(box->daText->finishedText);
}

TEST_F(DialogueBoxVorpaTest, EmptyAndNullLinesNeverHoldTheDialogue) {
    const auto onlyNull = open(R"({"dialogue": [null, null]})");
    // Null lines are passed over, and with nothing left the dialogue ends without a key.
    EXPECT_TRUE(onlyNull->dialogueEnded);
    frames(120);
    EXPECT_EQ(finished, 1);

    finished = 0;
    const auto blank = open(R"({"dialogue": [null, {"portrait": "bf", "text": ""}, null]})");
    // Defaults are written into the script's own record: a missing type or speed is filled in and
    // an empty text becomes one blank.
    const rt::Value line = rt::getField(blank->dialogueList, "dialogue").asArray()->get(1);
    EXPECT_EQ(rt::getField(line, "text"), rt::Value(" "));
    EXPECT_EQ(rt::getField(line, "boxState"), rt::Value("normal"));
    EXPECT_EQ(rt::getField(line, "speed"), rt::Value(0.05));
    frames(3);
    // One accept is enough: the blank is already typed, and the null line behind it is passed
    // over.
    accept();
    EXPECT_TRUE(blank->dialogueEnded);
    frames(120);
    EXPECT_EQ(finished, 1);
}

TEST_F(DialogueBoxVorpaTest, ParseDialogueReadsOnlyAnExistingSafePath) {
    write("mods/data/song/talk.json", R"({"dialogue": [{"portrait": "gf", "text": "hi"}]})");
    // The file really exists, so the fallback for the path with ".." comes from refusing the path
    // and not from a missing file.
    write("outside.json", R"({"dialogue": []})");
    EXPECT_EQ(rt::getField(rt::getField(DialogueBoxVorpa::parseDialogue("mods/data/song/talk.json"), "dialogue").asArray()->get(0),
                           "portrait"),
              rt::Value("gf"));
    for (const char* path : {"mods/data/song/none.json", "mods/../outside.json"}) {
        const rt::Value fallback = DialogueBoxVorpa::parseDialogue(path);
        // The fallback is a whole script with one line, so a caller can show it like any other.
        const rt::Value line = rt::getField(fallback, "dialogue").asArray()->get(0);
        EXPECT_EQ(rt::getField(line, "text"), rt::Value("DIALOGUE NOT FOUND")) << path;
        EXPECT_EQ(rt::getField(line, "speed"), rt::Value(0.05));
        EXPECT_TRUE(rt::getField(line, "sound").isNull());
    }
}

}  // namespace
