// Song scripts whose functions the game calls later (listeners, function fields, tweens), or that
// nest calls through the game's own functions: what fails is the script's error on the script
// log, and the song plays on to its end and past it.
#include <gtest/gtest.h>

#include <set>

#include "PlayStateSong.h"

namespace {

struct Contained {
    const char* name;
    // The script file under "mods/scripts/" and its text.
    const char* file;
    const char* text;
    // A piece of the script log line that reports the failure, if one is.
    const char* reported;

    friend void PrintTo(const Contained& row, std::ostream* out) { *out << row.name; }
};

class PlayStateScriptContainment : public PlayStateSong, public testing::WithParamInterface<Contained> {};

// A Lua script shows its hooks' errors on the log in debug mode.
#define LUA_DEBUG "luaDebugMode = true\n"

const Contained kContained[] = {
    // Functions the game calls: listeners of the engine's signals, the play state's function
    // fields, tweens made for a script. One of a script that has ended does nothing.
    {"HScriptListenerOutlivesItsSong", "a.hx",
     "function onCreatePost() { OrbG.signals.postUpdate.add(function() {}); OrbG.signals.preDraw.add(function() {}); }",
     nullptr},
    {"HScriptListenerRaises", "a.hx",
     "function onCreatePost() { OrbG.signals.postUpdate.add(function() { var a = null; a.x = 1; }); }",
     "Invalid access to field x"},
    {"HScriptFunctionFieldRaises", "a.hx",
     "function onCreatePost() { game.updateIconsScale = function(e) { throw 'scaled badly'; }; }", "scaled badly"},
    {"HScriptFunctionFieldLoopsForever", "a.hx",
     "function onCreatePost() { game.updateIconsPosition = function() { while (true) {} }; }", "too long"},
    {"HScriptSortsTheReceptorsAtRandomEachFrame", "a.hx",
     "function onUpdate(e) { game.strumLineNotes.sort(function(o, a, b) { return Math.random() < 0.5 ? -1 : 1; }); }",
     nullptr},
    {"HScriptTimerOfADestroyedScript", "a.hx",
     "function onCreatePost() { new OrbTimer().start(0.5, function(t) { var a = null; a.x = 1; }, 0); this.destroy(); }",
     nullptr},
    {"LuaTweensAReceptorWhoseAlphaIsNoNumber", "a.lua",
     LUA_DEBUG "function onSongStart() setPropertyFromGroup('strumLineNotes', 0, 'alpha', 0/0)\n"
               "noteTweenAlpha('t', 0, 1, 1, 'linear') end",
     "not numeric"},
    {"LuaStopsWhileItsHScriptListens", "a.lua",
     "function onCreatePost() runZuboCode(\"OrbG.signals.postUpdate.add(function() { parentLua.call('x', []); });\")\n"
     "close() end",
     nullptr},
    // Recursion through the game's functions and the libraries' callbacks, in both languages.
    {"LuaCallsItselfThroughCallOnLuas", "a.lua", LUA_DEBUG "function f() callOnLuas('f', {}, false, false) end\nfunction onCreatePost() f() end",
     "Script nesting too deep"},
    {"LuaGsubReplacesThroughItself", "a.lua",
     LUA_DEBUG "local function f(s) return (string.gsub('a', '.', f)) end\nfunction onCreatePost() f('a') end",
     "Script nesting too deep"},
    {"LuaGsubTableIndexesThroughItself", "a.lua",
     LUA_DEBUG "local m = {}\nm.__index = function() return string.gsub('a', 'a', setmetatable({}, m)) end\n"
               "function onCreatePost() string.gsub('a', 'a', setmetatable({}, m)) end",
     "Script nesting too deep"},
    {"LuaSortComparesThroughItself", "a.lua",
     LUA_DEBUG "local function f() table.sort({3, 2, 1}, function(a, b) f() return a < b end) end\n"
               "function onCreatePost() f() end",
     "Script nesting too deep"},
    {"LuaResumesCoroutinesWithin", "a.lua",
     LUA_DEBUG "local function f() local ok, e = coroutine.resume(coroutine.create(f)) if not ok then error(e, 0) end end\n"
               "function onCreatePost() f() end",
     "Script nesting too deep"},
    {"LuaWrapsCoroutinesWithin", "a.lua",
     LUA_DEBUG "local function f() coroutine.wrap(f)() end\nfunction onCreatePost() f() end", "Script nesting too deep"},
    {"LuaAndHScriptCallEachOther", "a.lua",
     LUA_DEBUG "function ping() runZuboFunction('pong') end\n"
               "function onCreatePost() runZuboCode(\"function pong() { parentLua.call('ping', []); }\") ping() end",
     "Script nesting too deep"},
    {"LuaStartsItselfAsItStarts", "a.lua", LUA_DEBUG "addLuaScript('mods/scripts/a.lua', true)", nullptr},
    {"HScriptRecursesThroughArraySort", "a.hx",
     "function f() { [2, 1].sort(function(a, b) { f(); return 0; }); }\nfunction onCreatePost() { f(); }",
     "Script nesting too deep"},
    {"HScriptRunsItselfInInterpretersItMakes", "a.hx",
     "function f() { var i = new quorvex.hscript.Interp(); i.variables.set('f', f);\n"
     "  i.execute(new quorvex.hscript.Parser().parseString('f()')); }\nfunction onCreatePost() { f(); }",
     "Script nesting too deep"},
};

TEST_P(PlayStateScriptContainment, TheSongPlaysToItsEndAndTheLogSaysWhatFailed) {
    const Contained& c = GetParam();
    write(std::string("mods/scripts/") + c.file, c.text);
    chart({"[500,0,0],[900,1,0]", "[2500,0,0],[2900,3,0]"}, 4000);
    // A recursion meets the nesting bound before the budget's clock runs out.
    const std::set<std::string> lines = playScriptedSongToItsEnd();
    if (c.reported) EXPECT_TRUE(anySays(lines, c.reported)) << testing::PrintToString(lines);
}

INSTANTIATE_TEST_SUITE_P(Scripts, PlayStateScriptContainment, testing::ValuesIn(kContained),
                         [](const testing::TestParamInfo<Contained>& info) { return std::string(info.param.name); });

}  // namespace
