// Song scripts that take the game's time: a loop of slow game calls, loops nested across both
// languages and across interpreters made by name, a hook that never ends, a hook that holds every
// frame under the budget. Each call shares the one budget of the outermost call from the game, a
// script that ran out of it is stopped and never called again, and one holding the frames for a few
// seconds is stopped too; the song plays on to its end.
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

#include "../../BudgetClock.h"
#include "PlayStateSong.h"
#include "runtime/ClassInfo.h"
#include "runtime/Object.h"
#include "runtime/Reflect.h"

namespace {

// A game function that takes time on the budget's clock, found by name from both languages:
// `take(ms)` moves the clock on by `ms` as slow work would, and counts its calls.
class SlowWork : public rt::Object {
    RT_CLASS(SlowWork);

public:
    explicit SlowWork(rt::NoInit) {}

    static inline BudgetClock* clock = nullptr;
    static inline int32_t calls = 0;
    static void take(double ms) {
        ++calls;
        if (clock) clock->advance(ms);
    }
};

}  // namespace

RT_REFLECT(SlowWork, "test.SlowWork", rt::Object) { r.staticMethod("take", &SlowWork::take); }

namespace {

struct Budgeted {
    const char* name;
    // The script file under "mods/scripts/" and its text.
    const char* file;
    const char* text;
    // The most calls of `take` the song may see: the budget's 5 s and a second past it, in calls.
    int32_t mostCalls;
    // A piece of the script log line that says the script stopped.
    const char* stopped;
    // How long the song lasts.
    int32_t songMs = 4000;

    friend void PrintTo(const Budgeted& row, std::ostream* out) { *out << row.name; }
};

class PlayStateScriptBudget : public PlayStateSong, public testing::WithParamInterface<Budgeted> {};

#define LUA_TAKE(ms) "callMethodFromClass('test.SlowWork', 'take', {" #ms "})"

const Budgeted kBudgeted[] = {
    // Slow calls with few steps between them.
    {"HScriptLoopOfSlowGameCalls", "a.hx", "import test.SlowWork;\nfunction onCreatePost() { while (true) SlowWork.take(400); }", 15,
     "a.hx stopped: onCreatePost ran out of time (more than 5 s)"},
    {"LuaLoopOfSlowGameCalls", "a.lua", "function onCreatePost() while true do " LUA_TAKE(400) " end end", 15,
     "a.lua stopped: onCreatePost ran out of time (more than 5 s)"},
    // Calls nested across the languages and interpreters, each of which used to start a budget of
    // its own: all of them share the outermost call's.
    {"LuaLoopRunningEndlessHScript", "a.lua",
     "function onCreatePost() while true do runZuboCode('import test.SlowWork; while (true) SlowWork.take(400);') end end", 15,
     "ran out of time (more than 5 s)"},
    {"HScriptLoopOverInterpretersItMakes", "a.hx",
     "import test.SlowWork;\nfunction onCreatePost() { while (true) { var i = new quorvex.hscript.Interp();\n  i.variables.set('SlowWork', SlowWork);\n"
     "  try i.execute(new quorvex.hscript.Parser().parseString('while (true) SlowWork.take(400);'))"
     " catch (e:Dynamic) {} } }",
     15, "ran out of time (more than 5 s)"},
    {"HScriptCatchingTheBudgetsErrorOfLua", "a.hx",
     "function onCreatePost() { while (true) try game.callOnLuas('spin', []) catch (e:Dynamic) {} }", 15,
     "ran out of time (more than 5 s)"},
    // A hook that never ends runs once: the script is stopped.
    {"HScriptEndlessUpdate", "a.hx", "import test.SlowWork;\nfunction onUpdate(e) { SlowWork.take(0); while (true) {} }", 1,
     "a.hx stopped: onUpdate ran out of time (more than 5 s)"},
    {"LuaEndlessUpdate", "a.lua", "function onUpdate(e) " LUA_TAKE(0) " while true do end end", 1,
     "a.lua stopped: onUpdate ran out of time (more than 5 s)"},
    // A hook under the budget that holds the frames for 4 s, every frame or every other one:
    // stopped after a few seconds of it.
    {"HScriptUpdateHoldingTheFrames", "a.hx", "import test.SlowWork;\nfunction onUpdate(e) { SlowWork.take(4000); }", 3,
     "a.hx stopped: the game ran below a playable rate for "},
    {"LuaUpdateHoldingTheFrames", "a.lua", "function onUpdate(e) " LUA_TAKE(4000) " end", 3, "a.lua stopped: the game ran below a playable rate for "},
    {"HScriptUpdateHoldingEveryOtherFrame", "a.hx",
     "import test.SlowWork;\nvar n = 0;\nfunction onUpdate(e) { if (n++ % 2 == 0) SlowWork.take(4000); }", 3,
     "a.hx stopped: the game ran below a playable rate for "},
    {"LuaUpdateHoldingEveryOtherFrame", "a.lua",
     "n = 0\nfunction onUpdate(e) n = n + 1 if n % 2 == 1 then " LUA_TAKE(4000) " end end", 3,
     "a.lua stopped: the game ran below a playable rate for "},
    // Ten frames a second, and a freeze of 4.9 s among 5 s of fast frames (a few hundred), each
    // stopped when the slow frames reach the rule's 8 s.
    {"HScriptUpdateAtTenFramesASecond", "a.hx", "import test.SlowWork;\nfunction onUpdate(e) { SlowWork.take(80); }", 100,
     "a.hx stopped: the game ran below a playable rate for "},
    {"LuaUpdateAtTenFramesASecond", "a.lua", "function onUpdate(e) " LUA_TAKE(80) " end", 100,
     "a.lua stopped: the game ran below a playable rate for "},
    // The frame rates a script writes are none the rule measures against: frames of 0.15 s are
    // slow for the player's sixty a second.
    {"HScriptLoweringTheFrameRates", "a.hx",
     "import test.SlowWork;\nfunction onUpdate(e) { OrbG.drawFramerate = 15; SlowWork.take(150); }", 100,
     "a.hx stopped: the game ran below a playable rate for "},
    {"LuaLoweringTheFrameRates", "a.lua",
     "function onUpdate(e) setPropertyFromClass('orb.OrbG', 'drawFramerate', 15) " LUA_TAKE(150) " end", 100,
     "a.lua stopped: the game ran below a playable rate for "},
    {"HScriptFreezeEveryTenSeconds", "a.hx",
     "import test.SlowWork;\nvar n = 0;\nfunction onUpdate(e) { SlowWork.take(n++ % 320 == 0 ? 4900 : 15); }", 330,
     "a.hx stopped: the game ran below a playable rate for ", 7000},
    {"LuaFreezeEveryTenSeconds", "a.lua",
     "n = -1\nfunction onUpdate(e) n = n + 1 if n % 320 == 0 then " LUA_TAKE(4900) " else " LUA_TAKE(15) " end end", 330,
     "a.lua stopped: the game ran below a playable rate for ", 7000},
};

TEST_P(PlayStateScriptBudget, TheCallsShareOneBudgetAndTheScriptStops) {
    const Budgeted& b = GetParam();
    write(std::string("mods/scripts/") + b.file, b.text);
    // A Lua script the HScript row calls, whose loop the HScript catches the error of.
    write("mods/scripts/spin.lua", "function spin() while true do " LUA_TAKE(400) " end end");
    chart({"[500,0,0],[900,1,0]", "[2500,0,0],[2900,3,0]"}, b.songMs);
    // The budget's clock moves a millisecond a look, and as the slow calls say.
    BudgetClock clock(1);
    SlowWork::clock = &clock;
    SlowWork::calls = 0;
    // The console, where every line of the script log goes too.
    std::stringstream console;
    struct Reset {
        std::streambuf* previous;
        ~Reset() {
            SlowWork::clock = nullptr;
            std::cout.rdbuf(previous);
        }
    } reset{std::cout.rdbuf(console.rdbuf())};
    const auto state = play();
    PlayState::instance->cpuControlled = true;
    bool left = false;
    EXPECT_NO_THROW(left = playUntilSongSelection(10));
    EXPECT_TRUE(left) << "the song ran to its end";
    EXPECT_NO_THROW(stepUntil([] { return false; }, 30));
    EXPECT_GE(SlowWork::calls, 1);
    EXPECT_LE(SlowWork::calls, b.mostCalls);
    const std::string said = console.str();
    EXPECT_NE(said.find(b.stopped), std::string::npos) << said;
    // Said once.
    EXPECT_EQ(said.find(" stopped: "), said.rfind(" stopped: ")) << said;
}

INSTANTIATE_TEST_SUITE_P(Scripts, PlayStateScriptBudget, testing::ValuesIn(kBudgeted),
                         [](const testing::TestParamInfo<Budgeted>& info) { return std::string(info.param.name); });

}  // namespace
