/*
 * Checks the bridge by which a Lua script runs HScript code, from runZuboCode through to the
 * reports of errors. The Lua functions store what they get in the global result, and answer()
 * calls one and reads that global back. A Lua script makes its HScript the first time it needs one
 * and keeps it in hscript, so later code sees earlier variables and functions until either side
 * ends it. The fixture replaces the shared error and warning channels with ones that fill reports,
 * and restores them afterwards.
 */
#include <gtest/gtest.h>

#include <lua.hpp>

#include <algorithm>

#include "LuaHost.h"
#include "quorvex/rune/Rune.h"
#include "runtime/Function.h"
#include "vorpalua/HScript.h"
#include "vorpalua/llua/Convert.h"

namespace {

using quorvex::rune::Rune;

// One message of the script log channels: its text and the position fields the handlers read.
struct Report {
    std::string channel, text, fileName, funcName;
    // Kept as host values so that a test can compare them with an exact true or false.
    rt::Value isLua, showLine;
};

// Lua scripts that run HScript code, with the error and warning channels captured.
class HScriptLuaTest : public LuaGame {
protected:
    void SetUp() override {
        LuaGame::SetUp();
        // Scripts left over from an earlier test are destroyed before the channels are replaced,
        // so nothing from them can land in this test's reports.
        Rune::destroyAll();
        savedError = Rune::error();
        savedWarn = Rune::warn();
        Rune::error() = capture("error");
        Rune::warn() = capture("warn");
    }
    void TearDown() override {
        // The capturing handlers point at this fixture, so the saved ones have to be back before
        // it goes away, and before the last destroyAll below.
        Rune::error() = savedError;
        Rune::warn() = savedWarn;
        LuaGame::TearDown();
        Rune::destroyAll();
    }

    rt::Value capture(const char* channel) {
        // A handler gets the message and a record of its position. An absent file or function name
        // becomes an empty string, while isLua and showLine are stored as they come.
        return rt::Value(rt::makeFunction(channel, 2, [this, channel](std::span<const rt::Value> a) {
            const auto text = [&](const char* field) {
                const rt::Value v = rt::getField(a[1], field);
                return v.isNull() ? std::string() : v.toString();
            };
            reports.push_back({channel, a[0].toString(), text("fileName"), text("funcName"), rt::getField(a[1], "isLua"),
                               rt::getField(a[1], "showLine")});
            return rt::Value();
        }));
    }

    // A global of the script after calling its function `name`.
    static rt::Value answer(GroobaLua& script, const std::string& name) {
        // The function has to set result itself. If it fails before that, the value of an earlier
        // call is still there and is returned, so a test that expects null needs a function that
        // really assigns it.
        script.call(name);
        lua_getglobal(script.lua, "result");
        const rt::Value value = llua::Convert::fromLua(script.lua, -1);
        lua_pop(script.lua, 1);
        return value;
    }

    std::vector<Report> reports;
    rt::Value savedError, savedWarn;
};

TEST_F(HScriptLuaTest, LuaRunsHScriptCodeAndCallsItsFunctionsWithArguments) {
    const auto lua = file("mods/scripts/bridge.lua",
                          "function last() result = runZuboCode('base = 10; base * 2') end\n"
                          "function define() result = runZuboCode('function add(a, b) return base + a + b;', nil, 'add', {1, 2}) end\n"
                          "function again() result = runZuboFunction('add', {5, 6}) end\n"
                          "function text() result = runZuboFunction('join', {'x', 'y'}) end\n"
                          "function handed() result = runZuboCode('function join(a, b) return a + sep + b; greeting', {sep = '-', greeting = 'hi'}) end\n"
                          "function object() result = runZuboCode('function me() return this; [1, me()]', nil, 'me') end\n"
                          "function missing() result = runZuboFunction('nothing', {}) end");
    // The value of a piece of code is that of its last expression: base * 2 with base at 10.
    EXPECT_EQ(answer(*lua, "last"), rt::Value(20));
    const rt::Value first = lua->hscript;
    ASSERT_NE(first.as<HScript>(), nullptr);
    // base is still 10 from the call before, so add(1, 2) gives 10 + 1 + 2 = 13.
    EXPECT_EQ(answer(*lua, "define"), rt::Value(13));
    // The table's entries become variables of the script. sep and join stay behind, and the text
    // call below uses both to build x-y.
    EXPECT_EQ(answer(*lua, "handed"), rt::Value("hi"));
    // Later code runs in the same script, against the same variables: earlier functions remain.
    EXPECT_EQ(answer(*lua, "again"), rt::Value(21));
    EXPECT_EQ(answer(*lua, "text"), rt::Value("x-y"));
    EXPECT_EQ(lua->hscript, first);
    // A result Lua has no form of is nil.
    EXPECT_TRUE(answer(*lua, "object").isNull());
    EXPECT_TRUE(answer(*lua, "missing").isNull());
    // Only the missing function was reported. The list that Lua could not take turned into nil
    // without a message.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].text, "No function named: nothing");

    const HScript& script = *first.as<HScript>();
    EXPECT_EQ(script.get_name(), "mods/scripts/bridge.lua");
    EXPECT_EQ(script.origin, rt::Value("mods/scripts/bridge.lua"));
    EXPECT_EQ(script.parentLua, lua);
    // Four of the Lua functions ran code by now, yet the interpreter was set up once.
    EXPECT_EQ(std::count(traces.begin(), traces.end(), "initializing zubo interp for: mods/scripts/bridge.lua"), 1);
    // The Lua script's stop destroys its HScript.
    const rt::Ref<HScript> kept(first.as<HScript>());
    // A value of another type written by name leaves the field null. It also cuts the link back to
    // Lua before the stop, which must still reach the HScript through lua->hscript.
    rt::setField(first, "parentLua", rt::Value("not a script"));
    EXPECT_EQ(kept->parentLua, nullptr);
    lua->stop();
    EXPECT_TRUE(lua->hscript.isNull());
    // kept still holds the object, so the missing interpreter shows that it was destroyed and not
    // merely released.
    EXPECT_EQ(kept->interp, nullptr);
    EXPECT_TRUE(kept->returnValue.isNull()) << "the last result, which held the script itself, is let go";
}

TEST_F(HScriptLuaTest, ScriptErrorsAreReportedWithTheLuaFunctionAndTheGameGoesOn) {
    const auto lua = file("mods/scripts/errors.lua",
                          "function broken() result = runZuboCode('function (') end\n"
                          "function good() result = runZuboCode('function hook(e) return missing + e; 7') end\n"
                          "function onUpdate(e) result = runZuboFunction('hook', {e}) end\n"
                          "function early() result = runZuboFunction('hook') end\n"
                          "function selfDestroy() result = runZuboCode('this.destroy(); missing') end");
    // Before any code ran.
    EXPECT_TRUE(answer(*lua, "early").isNull());
    // A failed first run leaves the Lua script without an HScript.
    EXPECT_TRUE(answer(*lua, "broken").isNull());
    EXPECT_TRUE(lua->hscript.isNull());
    // Defining hook does not evaluate its body, so the unknown name missing does no harm until
    // onUpdate calls it.
    EXPECT_EQ(answer(*lua, "good"), rt::Value(7));
    lua->call("onUpdate", rt::make<rt::Array>(std::initializer_list<rt::Value>{rt::Value(0.5)}));
    // The same syntax error later keeps the HScript, whose last value is then null.
    EXPECT_TRUE(answer(*lua, "broken").isNull());
    ASSERT_NE(lua->hscript.as<HScript>(), nullptr);
    EXPECT_TRUE(lua->hscript.as<HScript>()->returnValue.isNull());

    // In order: early, broken, onUpdate and broken again. The loop below takes the two syntax
    // errors at 1 and 3.
    ASSERT_EQ(reports.size(), 4u);
    EXPECT_EQ(reports[0].text, "runZuboFunction: HScript has not been initialized yet! Use \"runZuboCode\" to initialize it");
    EXPECT_EQ(reports[0].fileName, "mods/scripts/errors.lua");
    EXPECT_EQ(reports[0].funcName, "early");
    EXPECT_EQ(reports[0].showLine, rt::Value(false));
    for (size_t i : {1u, 3u}) {
        EXPECT_NE(reports[i].text.find("Unexpected token"), std::string::npos) << reports[i].text;
        EXPECT_EQ(reports[i].fileName, "mods/scripts/errors.lua");
        EXPECT_EQ(reports[i].funcName, "broken");
        EXPECT_EQ(reports[i].isLua, rt::Value(true));
    }
    EXPECT_EQ(reports[2].text, "Unknown variable: missing");
    // The report names the Lua function that was called and not hook, the HScript function in
    // which the error arose.
    EXPECT_EQ(reports[2].funcName, "onUpdate");
    EXPECT_EQ(reports[2].isLua, rt::Value(true));
    // The game goes on: the Lua script still answers its hooks.
    EXPECT_EQ(answer(*lua, "good"), rt::Value(7));
    // Code that destroys its own script leaves the Lua script without one; the next code makes a
    // new one.
    const rt::Value destroyed = lua->hscript;
    // The code goes on after destroying its own script, so missing is still evaluated and
    // reported.
    EXPECT_TRUE(answer(*lua, "selfDestroy").isNull());
    EXPECT_EQ(reports.back().text, "Unknown variable: missing");
    EXPECT_EQ(answer(*lua, "good"), rt::Value(7));
    // destroyed holds on to the old object, so its address can't be reused and make a new script
    // look like the old one.
    EXPECT_NE(lua->hscript, destroyed);
}

TEST_F(HScriptLuaTest, AddZuboLibraryPutsAClassUnderItsBareName) {
    // Three cases: a class, a name that doesn't exist and an enum. None of them runs code first,
    // so addZuboLibrary has to make the HScript itself.
    const auto lua = file("mods/scripts/lib.lua",
                          "function add() addZuboLibrary('OrbRect', 'orb.math'); addZuboLibrary('Nothing', 'no.such'); "
                          "addZuboLibrary('Countdown', 'backend') end\n"
                          "function read() result = runZuboCode('[Type.getClassName(OrbRect), Type.getEnumName(Countdown)]') end\n"
                          "function nothing() result = runZuboCode('Nothing') end\n"
                          "function debugOn() luaDebugMode = true; addZuboLibrary('OrbRect', 'orb.math') end");
    lua->call("add");
    ASSERT_NE(lua->hscript.as<HScript>(), nullptr);
    EXPECT_EQ(answer(*lua, "read").toString(), "[orb.math.OrbRect,backend.Countdown]");
    // Adding an unknown class leaves the name undefined, so using it is an error rather than a
    // silent null.
    EXPECT_TRUE(answer(*lua, "nothing").isNull());
    EXPECT_EQ(reports.back().text, "Unknown variable: Nothing");
    reports.clear();
    // The deprecation is told only with both debug mode and deprecation warnings on.
    lua->call("debugOn");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].channel, "warn");
    EXPECT_EQ(reports[0].text, "addZuboLibrary is deprecated! Import classes through \"import\" in HScript!");
    EXPECT_EQ(reports[0].funcName, "debugOn");
}

TEST_F(HScriptLuaTest, HScriptPresetsReachTheLuaScripts) {
    // createCallback gives twice to this Lua script, while createGlobalCallback is meant for all
    // of them. The list at the end becomes the returnValue read further down.
    const auto lua = file("mods/scripts/callbacks.lua",
                          "function make() runZuboCode(\"createCallback('twice', function(n) return n * 2); "
                          "createGlobalCallback('shout', function(s) return s + '!'); "
                          "[buildTarget, parentLua == this.parentLua, Function_StopAll, customSubstate]\") end\n"
                          "function use() result = twice(21) .. shout('hey') end");
    lua->call("make");
    // twice(21) is 42, which Lua joins to the text without a decimal point.
    EXPECT_EQ(answer(*lua, "use"), rt::Value("42hey!"));
    // This script is made after the global callback was registered and still gets it.
    const auto later = file("mods/scripts/later.lua", "function use() result = shout('late') end");
    EXPECT_EQ(answer(*later, "use"), rt::Value("late!"));
    // The list of global callbacks is shared and outlives this test, so shout must be removed or
    // later scripts would get it too.
    GroobaLua::customFunctions->clear();
    const rt::Value list = lua->hscript.as<HScript>()->returnValue;
    EXPECT_EQ(list.toString(), "[windows,true,##VORPALUA_FUNCTIONSTOPALL,null]");

    // There is no Lua script to attach to, so createCallback needs one as its third argument and
    // reports that it is null.
    auto orphan = HScript::create(rt::Value(), "createCallback('lost', function() {})");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].text, "createCallback (lost): 3rd argument is null");
}

}  // namespace
