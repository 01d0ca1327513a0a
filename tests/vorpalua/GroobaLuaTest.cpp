/*
 * Runs Lua scripts against a test host and checks what the game sees of them: the globals they
 * start with, how answers and failures of a call come back, the limits on time, memory and
 * libraries, and how a script ends. A typical test makes a script with file() or source(), runs
 * one of its functions through call(), then compares the rt::Value or the logged lines. Scripts
 * enter host->luaArray in the order they are made, which tests using luaArray[0] depend on. The
 * song, the mod settings and the budget clock are shared statics, so they are set before the
 * script that reads them.
 */
#include <gtest/gtest.h>

#include <lua.hpp>

#include <array>

#include "../orb/ErrorText.h"
#include "LuaHost.h"
#include "orb/OrbSprite.h"
#include "runtime/Function.h"
#include "vorpalua/llua/Lua_helper.h"
#include "runtime/Record.h"
#include "vorpalua/LuaUtils.h"
#include "vorpalua/llua/Convert.h"
#include "vorpalua/llua/LuaState.h"
#include "runtime/ScriptBudget.h"
#include "../BudgetClock.h"
#include "../MemoryLimit.h"
#include "../SanitizerInterface.h"

using GroobaLuaTest = LuaGame;
using llua::Lua_helper;

namespace {

// A global of the script, as a host value.
rt::Value global(GroobaLua& script, const std::string& name) {
    // lua_getglobal pushes one value even for an undefined name, so the single pop below restores
    // the stack height. The conversion has to come before the pop, while index -1 still names the
    // value. The script must have a state: one that was stopped or failed to load has a null lua
    // pointer.
    lua_getglobal(script.lua, name.c_str());
    const rt::Value value = llua::Convert::fromLua(script.lua, -1);
    lua_pop(script.lua, 1);
    return value;
}

}  // namespace

TEST_F(GroobaLuaTest, AFileLoadsIntoTheListWithItsGlobalsAndReceivesOnCreate) {
    // The song has to be in place before the script is made, since its name is expected among the
    // script's globals: "Bopeebo" as songName and in lower case as songPath.
    PlayState::SONG = rt::Value(rt::make<rt::Record>(std::initializer_list<std::pair<rt::Name, rt::Value>>{
        {"song", "Bopeebo"}, {"bpm", 100}, {"stage", "stage"}}));
    const auto script = file("mods/scripts/good.lua",
                             "created = false\nfunction onCreate() created = true end\n"
                             "function __get(name) return _G[name] end");
    // Reads the last trace, so nothing else may trace between the load and this check.
    EXPECT_EQ(traces.back(), "lua file loaded succesfully:mods/scripts/good.lua");
    ASSERT_EQ(host->luaArray->length(), 1);
    EXPECT_EQ(host->luaArray->get(0).as<GroobaLua>(), script.get());
    // No call() was made here, so a true value shows that onCreate already ran by the time file()
    // returned.
    EXPECT_EQ(global(*script, "created"), rt::Value(true));
    EXPECT_EQ(global(*script, "buildTarget"), rt::Value("windows"));
    EXPECT_EQ(global(*script, "songName"), rt::Value("Bopeebo"));
    EXPECT_EQ(global(*script, "songPath"), rt::Value("bopeebo"));
    EXPECT_EQ(global(*script, "scriptName"), rt::Value("mods/scripts/good.lua"));
    EXPECT_EQ(global(*script, "luaDebugMode"), rt::Value(false));
    EXPECT_EQ(global(*script, "Function_Stop"), rt::Value("##VORPALUA_FUNCTIONSTOP"));
    EXPECT_EQ(global(*script, "defaultOpponentStrumY3"), rt::Value(0.0));
    EXPECT_EQ(global(*script, "mustHitSection"), rt::Value(false));
    // The path has no mod's folder between mods and scripts, so the global is nil, which converts
    // to null.
    EXPECT_TRUE(global(*script, "modFolder").isNull());
}

TEST_F(GroobaLuaTest, TheModFolderIsSetForTheCurrentOrAGlobalModOnly) {
    // The three scripts below differ only in their folder: "mine" is the current mod, "shared" is
    // in the global list and "other" is neither. Both settings must be made before the scripts.
    Mods::currentModDirectory = "mine";
    Mods::globalMods = rt::make<rt::Array>(std::initializer_list<rt::Value>{"shared"});
    const std::string reader = "function __get(name) return _G[name] end";
    // The reference from file() is a temporary that lives until the whole expression ends, so the
    // script is still held while global() reads it.
    EXPECT_EQ(global(*file("mods/mine/scripts/a.lua", reader), "modFolder"), rt::Value("mine"));
    EXPECT_EQ(global(*file("mods/shared/scripts/a.lua", reader), "modFolder"), rt::Value("shared"));
    EXPECT_TRUE(global(*file("mods/other/scripts/a.lua", reader), "modFolder").isNull());
}

TEST_F(GroobaLuaTest, HookAnswersBecomeMarkersOrValues) {
    const auto script = source(
        "function literal() return '##VORPALUA_FUNCTIONSTOP' end\n"
        "function upper() return '##VORPALUA_FUNCTIONSTOP ' end\n"
        "function nothing() end\n"
        "function no() return false end\n"
        "function many() return 1, 2 end");
    const rt::Value stop = script->call("literal");
    // A plain Lua string with the marker's exact text counts as the marker. The next check shows
    // that one trailing space is enough for it not to match.
    EXPECT_TRUE(LuaUtils::isMarker(stop, LuaUtils::Function_Stop));
    EXPECT_FALSE(LuaUtils::isMarker(script->call("upper"), LuaUtils::Function_Stop));
    EXPECT_EQ(script->call("nothing"), rt::Value(LuaUtils::Function_Continue));
    // A name the script does not define is answered like a function that returns nothing, and the
    // last check of this test shows that it is not logged either.
    EXPECT_EQ(script->call("undefined"), rt::Value(LuaUtils::Function_Continue));
    // A returned false stays false. It must not be confused with no answer, which would become
    // Function_Continue.
    EXPECT_EQ(script->call("no"), rt::Value(false));
    // Only the first of several results is kept: return 1, 2 arrives as 1.
    EXPECT_EQ(script->call("many"), rt::Value(1.0));
    EXPECT_TRUE(host->debugLines.empty());
}

TEST_F(GroobaLuaTest, FailedCallsReportInDebugModeAndAnswerContinue) {
    // The debug switch is set to the string 'true' rather than a boolean, and failures are still
    // logged. onUpdate holds a number, so the name exists but can't be called.
    const auto script = source(
        "luaDebugMode = 'true'\nonUpdate = 5\n"
        "function failing() error('broken') end\n"
        "function blank() error('  ', 0) end\n"
        "function tabled() error({}) end");
    EXPECT_EQ(script->call("onUpdate"), rt::Value(LuaUtils::Function_Continue));
    script->call("failing");
    script->call("blank");
    script->call("tabled");
    const std::vector<std::string> lines = logged();
    // One line for each of the four calls, in call order, which the indices below rely on.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "ERROR (onUpdate): attempt to call a number value");
    EXPECT_EQ(host->debugLines[0].second, 0xFFFF0000u);
    EXPECT_NE(lines[1].find("ERROR (failing): [string"), std::string::npos);
    // The function failing stands on the third line of the source text, after the debug switch and
    // onUpdate, hence :3: in the message.
    EXPECT_NE(lines[1].find(":3: broken"), std::string::npos);
    // error('  ', 0) adds no position, so the message is blank and the general text takes its
    // place. The table thrown in the next case has no text and ends the same way.
    EXPECT_EQ(lines[2], "ERROR (blank): Runtime Error");
    EXPECT_EQ(lines[3], "ERROR (tabled): Runtime Error");
}

// Whatever loop a hook runs, the call ends once the budget's clock has passed 5 s, with the error
// on the script log whatever the debug mode, and the script stops; the game's other scripts go on.
TEST_F(GroobaLuaTest, ACallPastItsTimeEndsWithAnErrorAndStopsTheScript) {
    // The rows differ in what could keep the limit from being noticed: LuaJIT's compiled loops
    // don't normally run debug hooks, pcall can swallow the error, a coroutine runs on its own Lua
    // thread, and a pattern match stays inside one library call.
    const struct {
        const char* name;
        const char* loop;
    } loops[] = {
        {"an empty loop, hot enough for the compiler", "while true do end"},
        {"a numeric loop", "local x = 0 for i = 1, 1e300 do x = x + i end"},
        {"a loop catching its own errors", "while true do pcall(function() while true do end end) end"},
        {"a loop in a coroutine", "coroutine.wrap(function() while true do end end)()"},
        {"a loop calling the game", "while true do getRandomInt(1, 2) end"},
        {"a pattern that backtracks for ages", "string.find(string.rep('a', 30), string.rep('a*', 30) .. 'b')"},
    };
    // The number is how many milliseconds the test's clock moves on at each look, so 5 s pass
    // after about twenty looks (20 x 250 ms) and no row waits five real seconds.
    const BudgetClock clock(250);
    for (const auto& row : loops) {
        host->debugLines.clear();
        const auto script = file("mods/scripts/loop.lua", std::string("function onUpdate()\n  ") + row.loop + "\nend");
        EXPECT_EQ(script->call("onUpdate"), rt::Value(LuaUtils::Function_Continue)) << row.name;
        const std::vector<std::string> lines = logged();
        // Two lines although the script never turns luaDebugMode on: the notice that it stopped,
        // then the error itself.
        ASSERT_EQ(lines.size(), 2u) << row.name;
        EXPECT_EQ(lines[0], script->scriptName + " stopped: onUpdate ran out of time (more than 5 s)");
        // rfind with start position 0 can only match at the beginning, so this tests for a prefix.
        EXPECT_EQ(lines[1].rfind("ERROR (onUpdate): mods/scripts/loop.lua:2: ", 0), 0u) << lines[1];
        EXPECT_NE(lines[1].find("Script call took too long (more than 5 s)"), std::string::npos) << lines[1];
        EXPECT_TRUE(script->closed) << row.name;
        EXPECT_EQ(script->lua, nullptr) << row.name;
    }
    // A clock that stands still, so the next script can't run out of time however often the budget
    // is looked at.
    rt::ScriptBudget::clock = [] { return 0.0; };
    const auto other = source("function sum() local s = 0 for i = 1, 100000 do s = s + i end return s end");
    // The sum of 1 to 100000 is 100000 x 100001 / 2 = 5000050000, so the loop ran to its end.
    EXPECT_EQ(other->call("sum"), rt::Value(5000050000.0));
}

// A loop of few instructions around a library call whose time grows with its input looks at the
// budget at every such call, not only every few thousand instructions: with a millisecond a look,
// the call ends within a few thousand passes, where the count hook alone would allow millions.
TEST_F(GroobaLuaTest, EverySizedLibraryCallLooksAtTheBudget) {
    // The calls share a table t of three elements. table.insert is paired with table.remove so
    // that t does not grow from pass to pass.
    const char* const calls[] = {
        "string.rep('a', 2)", "('ab'):sub(1, 1)", "string.upper('a')", "string.lower('A')", "string.reverse('ab')",
        "string.format('%d', 1)", "string.byte('a')", "string.char(65)", "string.find('ab', 'b')",
        "string.match('ab', 'b')", "string.gsub('ab', 'b', 'c')", "string.gmatch('ab', '.')", "table.concat(t)",
        "table.insert(t, 4) table.remove(t)", "table.maxn(t)", "table.sort(t)", "unpack(t)", "tostring(1)",
        "loadstring('return 1')", "load('return 1')"};
    // At 1 ms a look the 5 s are used up after some 5000 looks. With at least one look in each
    // pass that is about 5000 passes, so thousand() runs about five times, and the limit of 10
    // below leaves room.
    const BudgetClock clock(1);
    for (const char* call : calls) {
        int32_t thousands = 0;
        const auto script = source(std::string("local t = {3, 1, 2}\nfunction spin() local n = 0 while true do\n"
                                               "  n = n + 1 if n % 1000 == 0 then thousand() end ") +
                                   call + " end end");
        // The callback can be added after the source has run, because spin looks up the global
        // thousand only when it is called.
        script->addLocalCallback("thousand", rt::Value(rt::makeFunction("thousand", 0, [&](std::span<const rt::Value>) {
                                     ++thousands;
                                     return rt::Value();
                                 })));
        script->call("spin");
        EXPECT_TRUE(script->closed) << call;
        EXPECT_LE(thousands, 10) << call;
    }
}

// A script that allocates without end is refused memory past the scripts' bound: the call ends
// with the error, what it left is collected, and the script's later calls run.
TEST_F(GroobaLuaTest, ACallThatOutgrowsTheMemoryLimitEndsWithAnError) {
    // The limit is in megabytes, as the expected message shows. The doubling string reaches it
    // quickly: after 25 doublings it would be 2^25 bytes long, which is 32 MB by itself.
    const MemoryLimit limit(32);
    // Debug mode is on so that the failed calls are logged. The functions tables and strings fill
    // up with many small or a few growing values, repeated asks for a billion bytes at once, and
    // keeping stores its tables in a global.
    const auto script = source(
        "luaDebugMode = true\n"
        "function tables() local t = {} while true do t[#t + 1] = {} end end\n"
        "function strings() local s = 'x' while true do s = s .. s end end\n"
        "function repeated() return #string.rep('x', 1e9) end\n"
        "kept = {}\n"
        "function keeping() while true do kept[#kept + 1] = {} end end\n"
        "function small() kept = nil return #string.rep('x', 1000) end");
    // keeping comes last because its tables stay reachable through kept after the call has failed.
    // What the other three leave behind is held by nothing and can be collected before the next
    // call.
    for (const char* hook : {"tables", "strings", "repeated", "keeping"}) {
        // Each round expects exactly one line, so the lines of the previous hook have to go first.
        host->debugLines.clear();
        EXPECT_EQ(script->call(hook), rt::Value(LuaUtils::Function_Continue)) << hook;
        EXPECT_EQ(logged(), std::vector<std::string>{std::string("ERROR (") + hook +
                                                     "): Script ran out of memory (more than 32 MB)"});
    }
    // small drops kept before it allocates, which makes room again and shows that the state
    // outlived four refused allocations.
    EXPECT_EQ(script->call("small"), rt::Value(1000.0));
}

#ifdef TEST_HAS_SANITIZER_INTERFACE
// A live state's bookkeeping stays reachable from the game's own memory: LuaJIT keeps the state
// in memory it maps itself, which the leak checker does not read, so what only the state points
// to would be reported as leaked while a script is still running.
TEST_F(GroobaLuaTest, ALiveStateLeavesNothingForTheLeakCheckerToReport) {
    const auto script = source("x = 1");
    // The recoverable check returns 0 when it finds nothing and lets the process go on either way.
    // It has to run while script is still held, since a live state is the case in question.
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
}
#endif

TEST_F(GroobaLuaTest, ABrokenFileStaysListedWithoutAState) {
    // The text does not compile, so the script has no state, yet the object stays in luaArray.
    // Code that walks the list must therefore expect entries whose lua is null.
    const auto script = file("mods/scripts/bad.lua", "function onCreate(");
    EXPECT_EQ(script->lua, nullptr);
    EXPECT_EQ(host->luaArray->length(), 1);
    EXPECT_EQ(script->call("onCreate"), rt::Value(LuaUtils::Function_Continue));
}

TEST_F(GroobaLuaTest, TextThatIsNoFileIsNotRunUnlessAskedForAsSource) {
    // Made directly, without source(), the text is taken as a path. It names no file, so nothing
    // runs.
    const auto notRun = rt::make<GroobaLua>("ran = true");
    EXPECT_EQ(notRun->lua, nullptr);
    const auto run = source("ran = true function __get(n) return _G[n] end");
    // Source text has no path, so the trace says unknown, while scriptName is the whole text.
    EXPECT_EQ(traces.back(), "lua file loaded succesfully:unknown");
    EXPECT_EQ(global(*run, "ran"), rt::Value(true));
    EXPECT_EQ(global(*run, "scriptName"), rt::Value("ran = true function __get(n) return _G[n] end"));
}

TEST_F(GroobaLuaTest, ScriptsGetOnlyTheSafeLibraries) {
    // The script does the checks itself and returns 18 booleans. Dumped bytecode must be refused
    // while plain text still loads, and ffi must be out of reach through require as well as by
    // name.
    const auto script = source(
        "function check() return {io == nil, ffi == nil, jit == nil, debug == nil, package == nil,\n"
        "  dofile == nil, loadfile == nil, os.execute == nil, os.remove == nil, os.getenv == nil,\n"
        "  type(os.time()) == 'number', type(os.clock()) == 'number', type(os.date('%Y')) == 'string',\n"
        "  bit.band(6, 3) == 2, coroutine.wrap(function() return 1 end)() == 1,\n"
        "  load(string.dump(function() end)) == nil, loadstring('return 4')() == 4,\n"
        "  pcall(require, 'ffi') == false} end");
    const rt::Value checks = script->call("check");
    // An assertion and not an expectation, because the lines below would dereference a null array.
    ASSERT_NE(checks.asArray(), nullptr);
    ASSERT_EQ(checks.asArray()->length(), 18);
    for (int32_t i = 0; i < 18; ++i) EXPECT_EQ(checks.asArray()->get(i), rt::Value(true)) << "check " << i + 1;
}

TEST_F(GroobaLuaTest, RequireLoadsTextModulesFromTheModAndScriptFoldersOnly) {
    Mods::currentModDirectory = "mine";
    write("mods/mine/scripts/util/helpers.lua", "return {twice = function(x) return 2 * x end}");
    write("assets/shared/scripts/common.lua", "loadedCommon = (loadedCommon or 0) + 1 return 7");
    // The file exists, so the two failing requires below can't be put down to a missing file.
    write("secret.lua", "return 'outside'");
    const auto script = file("mods/mine/scripts/main.lua",
                             "function check() return {require('util.helpers').twice(4), require('common'),\n"
                             "  require('common'), loadedCommon, pcall(require, '..secret'), pcall(require, 'secret')} end");
    const rt::Value checks = script->call("check");
    ASSERT_NE(checks.asArray(), nullptr);
    EXPECT_EQ(checks.asArray()->get(0), rt::Value(8.0));
    EXPECT_EQ(checks.asArray()->get(1), rt::Value(7.0));
    EXPECT_EQ(checks.asArray()->get(2), rt::Value(7.0));
    EXPECT_EQ(checks.asArray()->get(3), rt::Value(1.0));
    // In a table constructor only the last call keeps all its results. The first pcall is cut to
    // its false, while the second adds its message after index 5, so the length is not checked
    // here.
    EXPECT_EQ(checks.asArray()->get(4), rt::Value(false));
    EXPECT_EQ(checks.asArray()->get(5), rt::Value(false));
}

TEST_F(GroobaLuaTest, CloseInsideAHookKeepsItsAnswerAndStopsTheScriptAfterwards) {
    const auto script = source("function onUpdate() close() return 'last' end");
    // close() does not end the state at once: the rest of the function runs and its answer comes
    // back. The state goes when the call returns, and later calls get Function_Continue.
    EXPECT_EQ(script->call("onUpdate"), rt::Value("last"));
    EXPECT_TRUE(script->closed);
    EXPECT_EQ(script->lua, nullptr);
    EXPECT_EQ(script->call("onUpdate"), rt::Value(LuaUtils::Function_Continue));
}

TEST_F(GroobaLuaTest, AScriptRemovedDuringItsOwnCallClosesWhenTheCallReturns) {
    // The answer is built after the removal, so "true true" shows both that the script was found
    // and that its globals can still be read until the function returns.
    write("mods/scripts/self.lua",
          "function onUpdate() local removed = removeLuaScript('scripts/self') return tostring(removed) .. ' ' .. "
          "tostring(close ~= nil) end");
    auto script = rt::make<GroobaLua>("mods/scripts/self.lua");
    // Goes through the host's list rather than script->call(), so the list loses an entry while it
    // is being walked.
    EXPECT_EQ(host->callOnLuas("onUpdate", nullptr, false, nullptr, nullptr), rt::Value("true true"));
    EXPECT_TRUE(script->closed);
    EXPECT_EQ(script->lua, nullptr);
    EXPECT_EQ(host->luaArray->length(), 0);
}

TEST_F(GroobaLuaTest, AScriptWithoutAStateAnswersItsOperationsSafely) {
    // Made first, so the caller's luaArray[0] is this script.
    const auto broken = file("mods/scripts/bad.lua", "function onCreate(");
    ASSERT_EQ(broken->lua, nullptr);
    const auto caller = source(
        "function go()\n"
        "  local message = callMethod('luaArray[0].getErrorMessage', {2})\n"
        "  callMethod('luaArray[0].addLocalCallback', {'extra', nil})\n"
        "  return message\n"
        "end");
    // Status 2 is Lua's LUA_ERRRUN. With no stack to take a message from, the answer is the
    // general text for that status.
    EXPECT_EQ(caller->call("go"), rt::Value("Runtime Error"));
    EXPECT_EQ(broken->lua, nullptr);
}

// Another script asking for the error message of an idle script finds nothing on its stack:
// the status names the error and the idle script's stack is left as it was.
TEST_F(GroobaLuaTest, AnErrorMessageFromAnIdleStateTakesNothingOffItsStack) {
    const auto idle = source("function answer() return 42 end");
    // The starting height is checked so that the same check at the end means something. The idle
    // script must be made before the caller, which reaches it as luaArray[0].
    ASSERT_EQ(lua_gettop(idle->lua), 0);
    const auto caller = source("function go() return callMethod('luaArray[0].getErrorMessage', {4}) end");
    // Status 4 is Lua's LUA_ERRMEM, which gives this text without reading a message.
    EXPECT_EQ(caller->call("go"), rt::Value("Memory Allocation Error"));
    EXPECT_EQ(lua_gettop(idle->lua), 0);
    EXPECT_EQ(idle->call("answer"), rt::Value(42));
}

// What scripts reach by name of the Lua bridge: a script's state as a handle (none once the
// script is stopped), the registry's functions on that handle, and the families' registrations.
TEST_F(GroobaLuaTest, TheStateAndTheRegistryAreReachedByName) {
    const auto script = source("function go() return shout('hi') end\nfunction say() print('a', 1, nil) end");
    const rt::Value self(script);
    const rt::Value handle = rt::getProperty(self, "lua");
    ASSERT_TRUE(handle.isHeap());
    EXPECT_NE(errorOf([&] { rt::setProperty(self, "lua", rt::Value()); }), "") << "the handle is read only";

    const rt::Value helper(rt::ClassInfo::byName("llua.Lua_helper"));
    // go was compiled before shout existed. It looks the name up when it runs, so a callback added
    // now is found.
    rt::callMethod(helper, "add_callback",
                   std::array{handle, rt::Value("shout"), rt::Value(rt::makeFunction("shout", 1, [](std::span<const rt::Value> a) {
                                  return rt::Value((a.empty() ? std::string() : a[0].toString()) + "!");
                              }))});
    EXPECT_EQ(script->call("go"), rt::Value("hi!"));
    const int top = lua_gettop(script->lua);
    rt::callMethod(helper, "callback_handler", std::array{handle, rt::Value("shout")});
    EXPECT_EQ(lua_gettop(script->lua), top) << "a call by name leaves the stack as it was";
    rt::callMethod(helper, "remove_callback", std::array{handle, rt::Value("shout")});
    EXPECT_FALSE(Lua_helper::callbacks->exists("shout"));

    std::vector<std::string> printed;
    // trace is shared by all scripts and the new one refers to the local list printed, so the old
    // value has to be back before this test ends.
    const rt::Value previousTrace = Lua_helper::trace;
    Lua_helper::trace = rt::Value(rt::makeFunction("capture", 2, [&](std::span<const rt::Value> a) {
        printed.push_back(a[0].toString());
        return rt::Value();
    }));
    rt::callMethod(helper, "register_hxtrace", std::array{handle});
    script->call("say");
    Lua_helper::trace = previousTrace;
    // The arguments of print arrive joined by tabs in one text, with nil written out.
    EXPECT_EQ(printed, std::vector<std::string>{"a\t1\tnil"});

    for (const char* owner : {"backend.Language", "backend.Achievements", "backend.DiscordClient"})
        EXPECT_NO_THROW(rt::callMethod(rt::Value(rt::ClassInfo::byName(owner)), "addLuaCallbacks", std::array{handle})) << owner;
    EXPECT_TRUE(rt::ClassInfo::byName("vorpalua.TextFunctions"));
    for (const char* name : {"getModSetting", "loadFrames", "addAnimByIndices"})
        EXPECT_TRUE(rt::getProperty(rt::Value(LuaUtils::staticClass()), name).isHeap()) << name;

    // The handle was taken before the stop, which allows two checks: the property now reads null,
    // and the old handle is refused with an error instead of reaching a closed state.
    script->stop();
    EXPECT_TRUE(rt::getProperty(self, "lua").isNull());
    EXPECT_NE(errorOf([&] { rt::callMethod(helper, "register_hxtrace", std::array{handle}); }), "")
        << "a handle of a closed state names none";
}

TEST_F(GroobaLuaTest, OneFieldTweensAreReachedOnTheScript) {
    auto box = rt::make<OrbSprite>(0, 0);
    // The tween call names its target by the string "box", so the sprite must be among the state's
    // variables first.
    state->variables->set("box", rt::Value(box));
    const auto script = source("");
    const rt::Value key = rt::callMethod(
        rt::Value(script), "oldTweenFunction",
        std::array{rt::Value("move"), rt::Value("box"),
                   rt::Value(rt::make<rt::Record>(std::initializer_list<std::pair<rt::Name, rt::Value>>{{"x", 100}})),
                   rt::Value(1.0), rt::Value("linear"), rt::Value("doTweenX")});
    EXPECT_EQ(key, rt::Value(LuaUtils::formatVariable("tween_move")));
    // The note index is taken modulo the number of receptors, which is zero here, so the call ends
    // in an error and not in a tween.
    EXPECT_EQ(errorOf([&] {
                  rt::callMethod(rt::Value(script), "noteTweenFunction",
                                 std::array{rt::Value("n"), rt::Value(0), rt::Value(rt::make<rt::Record>()),
                                            rt::Value(1.0), rt::Value("linear")});
              }),
              "Mod by 0 Error.")
        << "no receptors";
}
