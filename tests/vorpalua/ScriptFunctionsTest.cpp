/*
 * Checks how Lua scripts reach each other and the state they share: values and calls sent to the
 * running scripts, scripts started and removed by file, variables, debug lines and mod settings.
 * The tests load scripts with `file` where the path matters, since scripts are found by it and a
 * mod's settings depend on it, and with `source` elsewhere. Results come back as return values or
 * as lines in the debug log, whose order is checked too.
 */
#include <gtest/gtest.h>

#include "LuaHost.h"
#include "vorpalua/LuaUtils.h"

using ScriptFunctionsTest = LuaGame;

TEST_F(ScriptFunctionsTest, SetAndCallOnScriptsLeaveOutTheCallerByDefaultOnlyForCalls) {
    // read() gives "x:hits", so one string shows both whether the value arrived and how many calls
    // did.
    const std::string body = "x = 0 hits = 0 function hit() hits = hits + 1 end function read() return x .. ':' .. hits end\n";
    // The third argument of setOnScripts leaves the caller out; callOnScripts does so by default.
    // Script a therefore stays at 0:0 while b goes to 1:1.
    const auto a = file("mods/scripts/a.lua", body + "function go() setOnScripts('x', 1, true) callOnScripts('hit') end");
    // Here nothing leaves the caller out: b sets its own x to 2 and counts its own call, going
    // from 1:1 to 2:2.
    const auto b = file("mods/scripts/b.lua", body + "function go() setOnScripts('x', 2) callOnScripts('hit', nil, false, false) end");
    a->call("go");
    EXPECT_EQ(a->call("read"), rt::Value("0:0"));
    EXPECT_EQ(b->call("read"), rt::Value("1:1"));
    b->call("go");
    EXPECT_EQ(a->call("read"), rt::Value("2:1"));
    EXPECT_EQ(b->call("read"), rt::Value("2:2"));
}

TEST_F(ScriptFunctionsTest, ScriptsAreStartedListedFoundAndCalledByFile) {
    // Messages follow the debug mode of the script called last: the helper's, once it started.
    write("mods/scripts/helper.lua", "luaDebugMode = true function twice(n) return n * 2 end");
    const auto main = file("mods/scripts/main.lua",
                           "luaDebugMode = true\n"
                           "function go()\n"
                           "  addLuaScript('scripts/helper')\n"
                           "  addLuaScript('scripts/helper')\n"
                           "  addLuaScript('scripts/missing')\n"
                           "  local names = getRunningScripts()\n"
                           "  return {#names, names[2], isRunning('scripts/helper'), isRunning('nothing'),\n"
                           "          callScript('scripts/helper', 'twice', {21}), callScript('nothing', 'twice', {1})}\n"
                           "end");
    const rt::Value results = main->call("go");
    // The second start of the helper is refused, so two scripts run, not three. The call to
    // 'nothing' gives nil, which ends the list after 42.
    EXPECT_EQ(results.toString(), "[2,mods/scripts/helper.lua,true,false,42]");
    EXPECT_EQ(logged(), (std::vector<std::string>{"addLuaScript: The script \"mods/scripts/helper.lua\" is already running!",
                                                  "addLuaScript: Script doesn't exist!"}));
    EXPECT_EQ(host->debugLines[1].second, 0xFFFF0000u);
}

TEST_F(ScriptFunctionsTest, VariablesAreSharedThroughTheStateMap) {
    const auto a = source("function go() return {setVar('speed', 5), getVar('speed'), getVar('never')} end");
    // The variable never set reads as nil, so the three values come back as a list of two.
    EXPECT_EQ(a->call("go").toString(), "[5,5]");
    EXPECT_EQ(state->variables->get("speed"), rt::Value(5.0));
}

TEST_F(ScriptFunctionsTest, DebugPrintShowsAlwaysInTheColourRead) {
    const auto script = source("function go() debugPrint('hello', 'red') debugPrint() debugPrint(12, 'nonsense') end");
    script->call("go");
    // The script never turns on luaDebugMode, yet all three lines appear. A missing or unreadable
    // colour gives opaque white.
    ASSERT_EQ(host->debugLines.size(), 3u);
    EXPECT_EQ(host->debugLines[0], std::make_pair(std::string("hello"), 0xFFFF0000u));
    EXPECT_EQ(host->debugLines[1], std::make_pair(std::string(""), 0xFFFFFFFFu));
    EXPECT_EQ(host->debugLines[2], std::make_pair(std::string("12"), 0xFFFFFFFFu));
}

TEST_F(ScriptFunctionsTest, RemovingAScriptStopsEveryCopyUntilTheListDropsThem) {
    write("mods/scripts/copy.lua", "");
    // The `true` passed to addLuaScript lets a file that already runs start again, so add() leaves
    // two copies beside this script.
    const auto main = source("luaDebugMode = true\n"
                             "function add() addLuaScript('scripts/copy') addLuaScript('scripts/copy', true) end\n"
                             "function remove() return removeLuaScript('scripts/copy') end");
    main->call("add");
    EXPECT_EQ(host->luaArray->length(), 3);
    EXPECT_EQ(main->call("remove"), rt::Value(true));
    // Still true: a removed script can be found until the list is cleared of it.
    EXPECT_EQ(main->call("remove"), rt::Value(true));
    // Going through the list for a call is what drops the stopped scripts, taking it from three to
    // one.
    host->callOnLuas("onUpdate", nullptr, false, nullptr, nullptr);
    EXPECT_EQ(host->luaArray->length(), 1);
    EXPECT_EQ(main->call("remove"), rt::Value(false));
    EXPECT_EQ(logged().back(), "removeLuaScript: Script scripts/copy isn't running!");
}

TEST_F(ScriptFunctionsTest, ModSettingsComeFromTheSaveFirstThenTheModsDefaults) {
    Mods::currentModDirectory = "mine";
    write("mods/mine/data/settings.json",
          "[{save: 'speed', value: 2}, {save: 'jump', type: 'keybind', keyboard: 'SPACE'}, {save: 'bare'}]");
    const auto script = file("mods/mine/scripts/s.lua",
                             "function go() local jump = getModSetting('jump')\n"
                             "  return {getModSetting('speed'), jump.keyboard, jump.gamepad, getModSetting('bare'),\n"
                             "          getModSetting('speed', 'other')} end");
    // jump has no gamepad key and reads NONE. The last two lookups fail and give nil, so the list
    // ends there.
    EXPECT_EQ(script->call("go").toString(), "[2,SPACE,NONE]");
    EXPECT_EQ(logged(), (std::vector<std::string>{"getModSetting: \"bare\" could not be found inside mine's settings!",
                                                  "getModSetting: mods/other/data/settings.json could not be found!"}));
    write("mods/mine/data/settings.json", "[{save: 'speed', value: 5}]");
    // The first read put the defaults in the save, so speed stays 2 rather than 5, and jump is
    // still found though the file no longer lists it.
    EXPECT_EQ(script->call("go").toString(), "[2,SPACE,NONE]");

    const auto outside = source("luaDebugMode = true function go() return getModSetting('speed') end");
    // With no mod named and no mod folder in the script's path, the function returns
    // Function_Continue instead of a setting.
    EXPECT_EQ(outside->call("go"), rt::Value(LuaUtils::Function_Continue));
    EXPECT_EQ(logged().back(), "getModSetting: Argument #2 is null and script is not inside a packed Mod folder!");
}
