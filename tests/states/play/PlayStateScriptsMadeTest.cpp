// What a song's scripts make that can run script code belongs to them: an interpreter a script
// makes by name ends with its maker, so a listener it leaves on the engine's signals does nothing
// after the song, in every menu; a function that makes the next state runs while its script is
// alive, and one that gives no state leaves the game where it was, with the script's error.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "PlayStateSong.h"
#include "options/OptionsState.h"
#include "platform/events/Event.h"
#include "quorvex/rune/Rune.h"
#include "runtime/Function.h"
#include "runtime/Log.h"
#include "states/CreditsState.h"
#include "states/MainMenuState.h"
#include "states/StoryMenuState.h"
#include "states/editors/MasterEditorMenu.h"

namespace {

// The lines a log channel (a replaceable function value) is given while this lives.
class ChannelLines {
public:
    explicit ChannelLines(rt::Value& channel) : channel_(channel), saved_(channel) {
        channel_ = rt::Value(rt::makeFunction("capture", -1, [this](std::span<const rt::Value> args) {
            lines.push_back(args.empty() ? std::string() : args[0].toString());
            return rt::Value();
        }));
    }
    ~ChannelLines() { channel_ = saved_; }
    ChannelLines(const ChannelLines&) = delete;
    ChannelLines& operator=(const ChannelLines&) = delete;

    size_t count(const std::string& piece) const {
        return static_cast<size_t>(std::count_if(lines.begin(), lines.end(),
                                                 [&](const std::string& line) { return line.find(piece) != std::string::npos; }));
    }
    std::vector<std::string> lines;

private:
    rt::Value& channel_;
    rt::Value saved_;
};

class PlayStateScriptsMade : public PlayStateSong {
protected:
    // Steps the song to its end; whether it left for song selection.
    bool playToTheEnd(const rt::Ref<PlayState>& state, std::set<std::string>& lines) {
        PlayState::instance->cpuControlled = true;
        return playGatheringLog(state, 10, lines);
    }

    // The song played to its end, then every menu for a while: a listener of the song's scripts
    // that says "listening" in the song's first frames says nothing there.
    void nothingListensAfterTheSong() {
        chart({"[500,0,0]", "[1500,0,0]"}, 2000);
        const auto state = play();
        // The stage's frame event, which the test's steps do not send, reaches its listeners too.
        const auto frames = [&](int32_t count) {
            return stepUntil([&] {
                app->stage().broadcastEvent(rt::make<platform::Event>(platform::Event::ENTER_FRAME));
                return false;
            }, count);
        };
        {
            ChannelLines printed(quorvex::rune::Rune::print());
            ChannelLines console(rt::Log::trace());
            EXPECT_NO_THROW(frames(5));
            EXPECT_GT(printed.count("listening") + console.count("listening"), 0u) << "the listener ran in its song";
        }
        std::set<std::string> log;
        ASSERT_TRUE(playToTheEnd(state, log)) << "the song ran to its end";

        ChannelLines printed(quorvex::rune::Rune::print());
        ChannelLines console(rt::Log::trace());
        const auto run = [&](const char* menu) { EXPECT_NO_THROW(frames(30)) << menu; };
        run("Freeplay");
        enter(rt::make<MainMenuState>());
        run("main menu");
        enter(rt::make<StoryMenuState>());
        run("story menu");
        enter(rt::make<CreditsState>());
        run("credits");
        enter(rt::make<OptionsState>());
        run("options");
        enter(rt::make<MasterEditorMenu>());
        run("editors");
        EXPECT_EQ(printed.count("listening") + console.count("listening"), 0u) << "the listener ran after its song";
        EXPECT_LE(console.count("of a script that has ended was called"), 1u) << testing::PrintToString(console.lines);
    }
};

TEST_F(PlayStateScriptsMade, AnInterpreterMadeByNameEndsWithItsSong) {
    write("mods/scripts/maker.hx",
          "function onCreatePost() {\n"
          "  new quorvex.rune.Rune(\"import orb.OrbG; OrbG.signals.postUpdate.add(function() { trace('listening'); });\", null);\n"
          "}");
    nothingListensAfterTheSong();
}

// A script the game starts on a song's script's request, which the requester then takes out of
// the song's lists, ends with the requester.
struct Request {
    const char* name;
    const char* file;
    const char* requester;

    friend void PrintTo(const Request& row, std::ostream* out) { *out << row.name; }
};

class PlayStateScriptRequested : public PlayStateScriptsMade, public testing::WithParamInterface<Request> {};

TEST_P(PlayStateScriptRequested, EndsWithTheScriptThatAskedForIt) {
    const std::string listen = "OrbG.stage.addEventListener('enterFrame', function(e) { trace('listening'); });";
    write("mods/later/b.hx", "function onCreate() { " + listen + " }");
    write("mods/later/b.lua", "runZuboCode(\"" + listen + "\")");
    write(GetParam().file, GetParam().requester);
    nothingListensAfterTheSong();
}

INSTANTIATE_TEST_SUITE_P(
    Requests, PlayStateScriptRequested,
    testing::Values(Request{"initHScript", "mods/scripts/a.hx",
                            "function onCreatePost() { game.initHScript('mods/later/b.hx'); game.hscriptArray.pop(); }"},
                    Request{"startLuasNamed", "mods/scripts/a.hx",
                            "function onCreatePost() { game.startLuasNamed('later/b.lua'); game.luaArray.pop(); }"},
                    Request{"addHScript", "mods/scripts/a.lua",
                            "function onCreatePost() addHScript('mods/later/b'); callMethod('hscriptArray.pop', {}) end"},
                    Request{"addLuaScript", "mods/scripts/a.lua",
                            "function onCreatePost() addLuaScript('mods/later/b'); callMethod('luaArray.pop', {}) end"},
                    Request{"initHScriptFromLua", "mods/scripts/a.lua",
                            "function onCreatePost() callMethod('initHScript', {'mods/later/b.hx'}); callMethod('hscriptArray.pop', {}) end"},
                    Request{"startLuasNamedFromLua", "mods/scripts/a.lua",
                            "function onCreatePost() callMethod('startLuasNamed', {'later/b.lua'}); callMethod('luaArray.pop', {}) end"}),
    [](const testing::TestParamInfo<Request>& info) { return std::string(info.param.name); });

struct Maker {
    const char* name;
    const char* function;
    // The state the game is in after the switch: song selection, or still the song.
    bool switches;
    // A piece of the script log line that reports the maker's failure, if one is.
    const char* reported;

    friend void PrintTo(const Maker& row, std::ostream* out) { *out << row.name; }
};

class PlayStateStateMaker : public PlayStateScriptsMade, public testing::WithParamInterface<Maker> {};

TEST_P(PlayStateStateMaker, TheMakerRunsWhileItsScriptLives) {
    const Maker& row = GetParam();
    write("mods/scripts/switch.hx", std::string("function onSongStart() { OrbG.switchState(") + row.function + "); }");
    chart({"[500,0,0]", "[1500,0,0]"}, 4000);
    // The script's errors, whichever way they reach its log.
    ChannelLines errors(quorvex::rune::Rune::error());
    const auto state = play();
    // Until the switch, or a second past the song's start (its hook asks for the switch), well
    // before its end.
    EXPECT_NO_THROW(stepUntil([&] { return OrbG::get_state() != state; }, 210));
    if (row.switches) {
        EXPECT_NE(dynamic_cast<FreeplayState*>(OrbG::get_state().get()), nullptr) << "the maker's state is current";
        return;
    }
    ASSERT_EQ(OrbG::get_state(), state) << "a maker that gave no state left the game where it was";
    EXPECT_EQ(errors.count(row.reported), 1u) << testing::PrintToString(errors.lines);
    std::set<std::string> log;
    EXPECT_TRUE(playToTheEnd(state, log)) << "the song plays on to its end";
}

const Maker kMakers[] = {
    {"GivesAState", "function() { return new states.FreeplayState(); }", true, nullptr},
    {"GivesNoState", "function() { return 5; }", false, "gave no state"},
    {"Raises", "function() { throw 'no state today'; }", false, "no state today"},
};

INSTANTIATE_TEST_SUITE_P(Makers, PlayStateStateMaker, testing::ValuesIn(kMakers),
                         [](const testing::TestParamInfo<Maker>& info) { return std::string(info.param.name); });

}  // namespace
