// Every way the game enters a song's Lua state, each met by a hostile script: metamethods on the
// globals table that raise, loop or allocate; finalizers; hooks and results that are not what
// they seem. The game's own reads and writes of the globals (hook look-ups, the step and beat
// globals it writes every frame, the debug mode it reads for every log line) run none of the
// script's code; the script's own mistakes are its errors; the song plays to its end, and the
// state closes with it.
#include <gtest/gtest.h>

#include <set>

#include "../../MemoryLimit.h"
#include "PlayStateSong.h"

namespace {

struct LuaEntry {
    const char* name;
    const char* text;
    // A piece of the script log line that reports the script's error or stop, if one is.
    const char* reported;

    friend void PrintTo(const LuaEntry& row, std::ostream* out) { *out << row.name; }
};

// Globals the script declares before it closes its globals table, and the tables' metamethods.
#define DECLARED "luaDebugMode = true\nlocal count = 0\n"
#define STRICT(metamethod) "setmetatable(_G, {__newindex = " metamethod ", __index = " metamethod "})\n"
#define RAISES "function(t, k) error('undeclared ' .. tostring(k), 2) end"
#define LOOPS "function() while true do end end"
#define ALLOCATES "function() local kept = {} while true do kept[#kept + 1] = {} end end"

const LuaEntry kEntries[] = {
    // The globals table closed by the strict-mode idiom: the game's writes and look-ups never
    // trip it; the script's own undeclared name does, as its error.
    {"StrictGlobalsRaise", DECLARED "function onUpdate(e) count = count + 1 end\n" STRICT(RAISES), nullptr},
    {"StrictGlobalsCatchTheScriptsMistake", DECLARED "function onSongStart() misspelt = 1 end\n" STRICT(RAISES),
     "undeclared misspelt"},
    {"GlobalsMetamethodsLoop", DECLARED "function onSongStart() local x = undeclared end\n" STRICT(LOOPS), "too long"},
    {"GlobalsMetamethodsAllocate", DECLARED "function onSongStart() undeclared = 1 end\n" STRICT(ALLOCATES),
     "out of memory"},
    // A metamethod on the globals table that the game's hook look-up would run.
    {"HookLookUpWouldRunScriptCode", DECLARED "setmetatable(_G, {__index = function(t, k)\n"
                                     "  if k:sub(1, 2) == 'on' then while true do end end end})",
     nullptr},
    // Finalizers cannot be made: their code would run with the budget's hook off, inside any
    // allocation of the game's, and when the state closes at the song's end.
    {"FinalizerOfAProxy",
     DECLARED "function onSongStart() getmetatable(newproxy(true)).__gc = function() while true do end end end",
     "newproxy"},
    {"FinalizerOfATable", DECLARED "local kept = setmetatable({}, {__gc = function() error('finalized') end})\n"
                          "function onUpdate(e) setmetatable({}, {__gc = function() while true do end end}) end",
     nullptr},
    // A hook that is no function, a result with metamethods, an error object whose conversion
    // to text would run script code.
    {"HookIsACallableTable", DECLARED "onUpdate = setmetatable({}, {__call = function() while true do end end})",
     "attempt to call a table value"},
    {"HookReturnsATableWithMetamethods",
     DECLARED "local m = {__index = function() while true do end end, __len = function() while true do end end}\n"
              "function onUpdate(e) return setmetatable({}, m) end",
     nullptr},
    {"HookRaisesAnObjectWithToString",
     DECLARED "function onSongStart() error(setmetatable({}, {__tostring = function() while true do end end})) end",
     "Runtime Error"},
    // A function of the script that the game calls later, as a value: its error is the script's.
    {"FunctionValueCalledLater",
     DECLARED
     "function onSongStart() runZuboCode(\"function keep(f) { OrbG.signals.postUpdate.add(function() { f.call([]); }); }\")\n"
     "  runZuboFunction('keep', {function() local x = undeclared end}) end\n" STRICT(RAISES),
     "undeclared undeclared"},
    // The state's own functions reached by name from the script's HScript: they work in the
    // state through their own protection.
    {"StateReachedByNameFromHScript",
     DECLARED
     "function onSongStart() runZuboCode(\"import llua.Lua_helper; var h = Lua_helper; h.add_callback(parentLua.lua, 'late', "
     "function() { return 1; }); h.callback_handler(parentLua.lua, 'late'); parentLua.set('fromHScript', 2); "
     "h.register_hxtrace(parentLua.lua); h.remove_callback(parentLua.lua, 'late');\") end\n" STRICT(RAISES),
     nullptr},
};

class PlayStateLuaEntries : public PlayStateSong, public testing::WithParamInterface<LuaEntry> {};

TEST_P(PlayStateLuaEntries, TheScriptsCodeRunsOnlyInItsCallsAndTheSongPlaysToItsEnd) {
    const LuaEntry& row = GetParam();
    write("mods/scripts/hostile.lua", row.text);
    chart({"[500,0,0],[900,1,0]", "[2500,0,0],[2900,3,0]"}, 4000);
    const MemoryLimit bound(64);
    const std::set<std::string> lines = playScriptedSongToItsEnd();
    if (row.reported) {
        EXPECT_TRUE(anySays(lines, row.reported)) << testing::PrintToString(lines);
    } else {
        EXPECT_FALSE(anySays(lines, "ERROR")) << testing::PrintToString(lines);
    }
}

INSTANTIATE_TEST_SUITE_P(Scripts, PlayStateLuaEntries, testing::ValuesIn(kEntries),
                         [](const testing::TestParamInfo<LuaEntry>& info) { return std::string(info.param.name); });

}  // namespace
