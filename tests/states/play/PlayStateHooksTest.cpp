/*
 * Runs a real play state against two scripted fakes and checks how hook results are combined and
 * what the game does with them. Each test builds a song with chart and play, pushes fakes into the
 * state's script arrays, then calls state methods directly instead of stepping frames. A fake's
 * answers table decides what a hook returns, and its heard list records the calls in order.
 * Because the fakes join after play has returned, their lists hold nothing from the song's
 * creation.
 */
#include <gtest/gtest.h>

#include "PlayStateSong.h"
#include "runtime/Json.h"
#include "runtime/Record.h"
#include "runtime/Reflect.h"
#include "vorpalua/LuaUtils.h"

// Stand-ins for the script hosts, reached by name as the play state reaches them: a Lua script
// answering each hook from a table, and an HScript script doing the same.
class FakeLuaScript : public rt::Object {
    RT_CLASS(FakeLuaScript);

public:
    std::string scriptName;
    bool closed = false;
    rt::Ref<rt::StringMap> answers = rt::make<rt::StringMap>();
    // Grows together with firstArguments, one entry per call, so the same index in both describes
    // the same call. Clearing only one of them breaks that pairing.
    std::vector<std::string> heard;
    // The text of each call's first argument, "" without one.
    std::vector<std::string> firstArguments;

    // A hook without an entry in answers returns the continue marker, which counts as no answer
    // when results are combined.
    rt::Value call(const std::string& name, const rt::Value& args) {
        heard.push_back(name);
        const rt::Array* list = args.asArray();
        firstArguments.push_back(list && list->length() > 0 ? list->get(0).toString() : "");
        return answers->exists(name) ? answers->get(name) : LuaUtils::continueValue();
    }
    void set(const std::string&, const rt::Value&) {}
};
RT_REFLECT(FakeLuaScript, "tests.FakeLuaScript", rt::Object) {
    r.field("scriptName", &FakeLuaScript::scriptName);
    r.field("closed", &FakeLuaScript::closed);
    r.method("call", &FakeLuaScript::call);
    r.method("set", &FakeLuaScript::set);
}

class FakeHScript : public rt::Object {
    RT_CLASS(FakeHScript);

public:
    std::string origin;
    rt::Ref<rt::StringMap> answers = rt::make<rt::StringMap>();
    std::vector<std::string> heard;

    // Only hooks given an answer are reported as present.
    bool exists(const std::string& name) { return answers->exists(name); }
    rt::Value call(const std::string& name, const rt::Value&) {
        heard.push_back(name);
        auto record = rt::make<rt::Record>();
        // The answer travels in the returnValue field of a record, where the Lua fake returns its
        // value bare.
        record->set("returnValue", answers->get(name));
        return rt::Value(record);
    }
    void set(const std::string&, const rt::Value&, bool) {}
};
RT_REFLECT(FakeHScript, "tests.FakeHScript", rt::Object) {
    r.field("origin", &FakeHScript::origin);
    r.method("exists", &FakeHScript::exists);
    r.method("call", &FakeHScript::call);
    r.method("set", &FakeHScript::set);
}

namespace {

class PlayStateHooks : public PlayStateSong {
protected:
    // The state's list and the returned reference share one object, so a test can change answers
    // or closed after the push and the next pass sees it. Push order is call order.
    rt::Ref<FakeLuaScript> lua(PlayState& state, const char* name) {
        auto script = rt::make<FakeLuaScript>();
        script->scriptName = name;
        state.luaArray->push(rt::Value(script));
        return script;
    }
    rt::Ref<FakeHScript> hscript(PlayState& state, const char* origin) {
        auto script = rt::make<FakeHScript>();
        script->origin = origin;
        state.hscriptArray->push(rt::Value(script));
        return script;
    }
};

TEST_F(PlayStateHooks, AnswersCombinePerLanguage) {
    chart({""});
    const auto state = play();
    EXPECT_TRUE(LuaUtils::isMarker(state->callOnScripts("onTest"), LuaUtils::Function_Continue)) << "no scripts";

    auto first = lua(*state, "a.lua");
    auto second = lua(*state, "b.lua");
    auto hx = hscript(*state, "c.hx");
    hx->answers->set("onTest", "from hscript");
    // The second script has no entry yet and returns the continue marker after this one, so the
    // result stays "a".
    first->answers->set("onTest", "a");
    EXPECT_EQ(state->callOnScripts("onTest").toString(), "a") << "nothing does not overwrite";
    EXPECT_TRUE(hx->heard.empty()) << "a Lua answer keeps HScript out";

    first->answers->set("onTest", LuaUtils::Function_StopLua);
    second->answers->set("onTest", "b");
    // The previous pass reached this script too; without the clear, its old entry would hide
    // whether the stop worked.
    second->heard.clear();
    EXPECT_TRUE(LuaUtils::isMarker(state->callOnScripts("onTest"), LuaUtils::Function_StopLua));
    EXPECT_TRUE(second->heard.empty()) << "the stop marker ends the Lua pass";
    // With stops ignored the pass goes on past the first script's marker, and the later answer "b"
    // wins.
    EXPECT_EQ(state->callOnScripts("onTest", {}, true).toString(), "b") << "unless stops are ignored";

    // Empty tables make both Lua scripts return the continue marker, so the HScript answer gets
    // its turn.
    first->answers = rt::make<rt::StringMap>();
    second->answers = rt::make<rt::StringMap>();
    EXPECT_EQ(state->callOnScripts("onTest").toString(), "from hscript");

    // One marker goes in, so any other length afterwards would mean the call had edited this
    // array.
    auto excluded = rt::make<rt::Array>(std::initializer_list<rt::Value>{LuaUtils::Function_StopHScript});
    state->callOnHScriptWith("onTest", nullptr, false, nullptr, excluded);
    EXPECT_EQ(excluded->length(), 1) << "the caller's list is left as it was";

    second->closed = true;
    state->callOnScripts("onTest");
    EXPECT_EQ(state->luaArray->length(), 1) << "a closed script is dropped by the next pass";
}

TEST_F(PlayStateHooks, AStoppedOpponentHitIsOfferedAgainEveryFrame) {
    chart({""});
    const auto state = play();
    auto script = lua(*state, "stop.lua");
    script->answers->set("opponentNoteHitPre", LuaUtils::Function_Stop);
    auto note = rt::make<Note>(0, 0);
    state->notes->add(note.get());
    note->wasGoodHit = true;
    Conductor::songPosition = 0;
    for (int32_t i = 0; i < 3; ++i) state->opponentNoteHit(note.get());
    EXPECT_EQ(std::count(script->heard.begin(), script->heard.end(), "opponentNoteHitPre"), 3);
    EXPECT_FALSE(note->hitByOpponent);
    EXPECT_TRUE(note->exists);

    // With the stop gone the fourth call goes through: the same note is now marked as hit and
    // leaves the field.
    script->answers = rt::make<rt::StringMap>();
    state->opponentNoteHit(note.get());
    EXPECT_TRUE(note->hitByOpponent);
    EXPECT_FALSE(note->exists);
}

TEST_F(PlayStateHooks, AStepOnABeatCallsTheBeatFirst) {
    chart({""});
    const auto state = play();
    auto script = lua(*state, "beats.lua");
    // Step 8 is the first step of beat 2 at four steps to a beat, so one stepHit has both to
    // report.
    state->curStep = 8;
    state->curBeat = 2;
    state->stepHit();
    EXPECT_EQ(script->heard, (std::vector<std::string>{"onBeatHit", "onStepHit"}));
    script->heard.clear();
    // Neither counter has moved since the last call, so no hook is due.
    state->stepHit();
    EXPECT_TRUE(script->heard.empty()) << "a step and a beat are handled once";
}

TEST_F(PlayStateHooks, TheCameraTurnsToTheSectionsCharacter) {
    chart({""});
    const auto state = play();
    auto script = lua(*state, "camera.lua");
    // Replaces the song's sections with a single one parsed from the given JSON.
    const auto section = [](const char* json) {
        rt::setField(PlayState::SONG, "notes", rt::Value(rt::make<rt::Array>(std::initializer_list<rt::Value>{
                                                   rt::Json::parse(json)})));
    };
    state->dad->cameraPosition = rt::make<rt::Array>(std::initializer_list<rt::Value>{50, 20});
    section("{}");
    // A negative index still moves the camera. The opponent's own offset {50, 20} adds to a fixed
    // 150 and -100, giving midpoint x + 200 and y - 80.
    state->moveCameraSection(-3);
    const rt::Ref<OrbBasePoint> mid = state->dad->getMidpoint();
    EXPECT_DOUBLE_EQ(state->camFollow->x, mid->x + 150 + 50);
    EXPECT_DOUBLE_EQ(state->camFollow->y, mid->y - 100 + 20);
    section(R"({"mustHitSection":true})");
    state->moveCameraSection();
    section(R"({"gfSection":true})");
    state->moveCameraSection();
    // The section still has gfSection set but no mustHitSection, so without her the target falls
    // back to "dad".
    state->gf = nullptr;
    state->moveCameraSection();
    std::vector<std::string> targets;
    // Other hooks may be in heard as well, so the matching index picks out the camera targets.
    for (size_t i = 0; i < script->heard.size(); ++i)
        if (script->heard[i] == "onMoveCamera") targets.push_back(script->firstArguments[i]);
    EXPECT_EQ(targets, (std::vector<std::string>{"dad", "boyfriend", "gf", "dad"}))
        << "an absent flag is the opponent's, a girlfriend section without her goes by the flag";
}

}  // namespace
