/*
 * Drives a play state through dialogues opened by a direct call or by a song's script, and checks
 * what follows when the box closes. Key taps advance or dismiss the box, frames are stepped until
 * the play state lets go of it, and then either the countdown starts or, at a song's end, the song
 * ends. A recorder placed among the Lua scripts notes the hooks called on the way.
 */
#include <gtest/gtest.h>

#include "../../cutscenes/DialogueFiles.h"
#include "PlayStateSong.h"
#include "orb/input/keyboard/OrbKey.h"
#include "runtime/Json.h"
#include "vorpalua/LuaUtils.h"

// A script host stand-in reached by name as the play state reaches its Lua scripts: it records
// the dialogue hooks with their first argument.
class DialogueHookRecorder : public rt::Object {
    RT_CLASS(DialogueHookRecorder);

public:
    std::string scriptName = "recorder";
    bool closed = false;
    std::vector<std::string> heard;

    // Hooks without "Dialogue" in their name are ignored, so their arguments may be empty; a
    // dialogue hook must carry at least one. Returning the continue value lets the play state go
    // on as if no script had objected.
    rt::Value call(const std::string& name, const rt::Value& args) {
        if (name.find("Dialogue") != std::string::npos) heard.push_back(name + " " + args.asArray()->get(0).toString());
        return LuaUtils::continueValue();
    }
    void set(const std::string&, const rt::Value&) {}
};
// Calls by name find just what is registered here. The list of heard hooks is left out, since the
// test reads it directly.
RT_REFLECT(DialogueHookRecorder, "tests.DialogueHookRecorder", rt::Object) {
    r.field("scriptName", &DialogueHookRecorder::scriptName);
    r.field("closed", &DialogueHookRecorder::closed);
    r.method("call", &DialogueHookRecorder::call);
    r.method("set", &DialogueHookRecorder::set);
}

namespace {

// The dialogue box's files, reached without their fixture.
struct DialogueContent : DialogueFiles {
    using DialogueFiles::writeBasics;
};

class PlayStateDialogue : public PlayStateSong {
protected:
    void SetUp() override {
        PlayStateSong::SetUp();
        // One known key for each action, in place of whatever binds were there, so that SPACE
        // accepts and BACKSPACE goes back.
        Controls::instance->keyboardBinds->set("accept", rt::make<rt::Array>(std::vector<rt::Value>{OrbKey::SPACE}));
        Controls::instance->keyboardBinds->set("back", rt::make<rt::Array>(std::vector<rt::Value>{OrbKey::BACKSPACE}));
        DialogueContent::writeBasics();
        chart({""});
    }
    // The play state with its countdown not yet started, as before a song's dialogue.
    rt::Ref<PlayState> waiting(bool ending = false) {
        // play() returns with the countdown already started. Clearing the flag lets a test see the
        // dialogue's end set it again.
        auto state = play();
        state->startedCountdown = false;
        state->endingSong = ending;
        return state;
    }
    // The second frame runs with the key up, so that the next tap counts as a new press.
    void tap(int32_t code) {
        keyDown(code);
        step();
        keyUp(code);
        step();
    }
};

TEST_F(PlayStateDialogue, LinesAndSkipsReachTheScriptsAndTheEndStartsTheCountdown) {
    const auto state = waiting();
    auto recorder = rt::make<DialogueHookRecorder>();
    // The recorder must be in the list before the dialogue opens, or it could miss hooks.
    state->luaArray->push(rt::Value(recorder));
    state->startDialogue(rt::Json::parse(R"({"dialogue": [{"portrait": "bf", "text": "ab"}, {"portrait": "bf", "text": "ab"},
        {"portrait": "bf", "text": "ab"}, {"portrait": "bf", "text": "ab ab ab ab"}]})"));
    const rt::Ref<DialogueBoxVorpa> box = state->vorpaDialogue;
    ASSERT_TRUE(box);
    EXPECT_TRUE(state->inCutscene);
    EXPECT_GE(memberIndex(*state, box.get()), 0);
    EXPECT_EQ(box->get_cameras()->get(0), rt::Value(state->camHUD));
    // A second dialogue while one is open changes nothing: the first box stays.
    state->startDialogue(DialogueBoxVorpa::dummy());
    EXPECT_EQ(state->vorpaDialogue, box);

    step();
    for (int i = 0; i < 3; ++i) {
        // Accept advances a line once its text is fully typed; before that it skips the typing.
        // The wait makes these three taps advance.
        stepUntil([&] { return box->daText->finishedText; }, 60);
        tap(OrbKey::SPACE);
    }
    // No wait here: the fourth line is longer and still being typed, so the tap skips it and the
    // count stays at 3.
    tap(OrbKey::SPACE);
    EXPECT_EQ(recorder->heard, (std::vector<std::string>{"onNextDialogue 1", "onNextDialogue 2", "onNextDialogue 3",
                                                         "onSkipDialogue 3"}));
    // Accepting the finished last line begins the closing, which takes more frames. Until the box
    // is gone the cutscene holds and the countdown waits.
    tap(OrbKey::SPACE);
    EXPECT_TRUE(state->inCutscene);
    EXPECT_FALSE(state->startedCountdown);
    stepUntil([&] { return !state->vorpaDialogue; }, 200);
    EXPECT_FALSE(state->vorpaDialogue);
    EXPECT_FALSE(state->inCutscene);
    EXPECT_TRUE(state->startedCountdown);
    // Three advances were counted; neither the skip nor the closing tap adds one.
    EXPECT_EQ(state->dialogueCount, 3);
}

TEST_F(PlayStateDialogue, ADialogueWithoutLinesGoesOnAtOnce) {
    // An empty list and a missing "dialogue" field are treated alike: no box opens and the
    // countdown starts within the call.
    for (const char* json : {R"({"dialogue": []})", R"({"lines": []})"}) {
        const auto state = waiting();
        state->startDialogue(rt::Json::parse(json));
        EXPECT_FALSE(state->vorpaDialogue) << json;
        EXPECT_FALSE(state->inCutscene) << json;
        EXPECT_TRUE(state->startedCountdown) << json;
    }
}

TEST_F(PlayStateDialogue, ADialogueOpenedAtTheSongsEndEndsTheSong) {
    // With endingSong set, closing the box leads to the transition out of the song and not to a
    // countdown.
    const auto state = waiting(true);
    state->startDialogue(DialogueBoxVorpa::dummy());
    ASSERT_TRUE(state->vorpaDialogue);
    step();
    tap(OrbKey::BACKSPACE);
    stepUntil([&] { return !state->vorpaDialogue; }, 200);
    EXPECT_TRUE(state->transitioning);
    EXPECT_FALSE(state->startedCountdown);
}

// The generated story script opens the song's dialogue in place of the countdown, once, in story
// mode only; the countdown follows the dialogue.
TEST_F(PlayStateDialogue, TheDefaultStoryScriptOpensTheDialogueBeforeTheCountdown) {
    write("mods/data/test/dialogue.lua", read(std::string(BUILD_OUTPUT_DIR) + "/assets/shared/data/tutorial/dialogue.lua"));
    write("mods/data/test/dialogue.json", R"({"dialogue": [{"portrait": "bf", "text": "ab"}]})");
    for (const bool story : {true, false}) {
        // Both flags are static and outlive a play state, so they are set on each pass, before
        // play(), during which the script decides whether to open the dialogue.
        PlayState::isStoryMode = story;
        PlayState::seenCutscene = false;
        const auto state = play();
        EXPECT_EQ(static_cast<bool>(state->vorpaDialogue), story);
        EXPECT_EQ(state->startedCountdown, !story);
        if (!story) continue;
        step();
        tap(OrbKey::BACKSPACE);
        stepUntil([&] { return !state->vorpaDialogue; }, 200);
        EXPECT_TRUE(state->startedCountdown);
        EXPECT_FALSE(state->vorpaDialogue);
    }
    // Reset so that later tests do not inherit the flag.
    PlayState::seenCutscene = false;
}

}  // namespace
