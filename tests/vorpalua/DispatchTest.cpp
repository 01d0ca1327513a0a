/*
 * Runs small Lua scripts that call C++ functions, and checks which function answers, what the
 * arguments and results turn into, and what a failure looks like to the script's user. A test
 * loads a script with source(), registers a function under a global name on that script's Lua
 * state, then enters through script->call(). Failures surface as lines in host->debugLines and, to
 * the C++ caller, as LuaUtils::Function_Continue. Functions added through Lua_helper are shared
 * between states, while those added with addLocalCallback belong to one script, so the order of
 * registration and the script called last both matter.
 */
#include <gtest/gtest.h>

#include <exception>
#include <lua.hpp>

#include "../MemoryLimit.h"
#include "LuaHost.h"
#include "runtime/Array.h"
#include "runtime/ScriptMemory.h"
#include "runtime/Error.h"
#include "runtime/Function.h"
#include "vorpalua/LuaUtils.h"
#include "vorpalua/llua/Lua_helper.h"

using DispatchTest = LuaGame;
using llua::Lua_helper;

namespace {

// The body moves into the function value and can run at any later script call, so whatever a
// lambda captures by reference must outlive the last call that reaches it.
rt::Value hostFunction(std::function<rt::Value(std::span<const rt::Value>)> body) {
    return rt::Value(rt::makeFunction("test", -1, std::move(body)));
}

}  // namespace

TEST_F(DispatchTest, AHostErrorBecomesACallbackErrorAtTheCallingLine) {
    const auto script = source("luaDebugMode = true\nfunction onUpdate()\n  failing()\nend");
    Lua_helper::add_callback(script->lua, "failing", hostFunction([](std::span<const rt::Value>) -> rt::Value {
                                 throw rt::Error(rt::Value("it broke"));
                             }));
    script->call("onUpdate");
    ASSERT_EQ(host->debugLines.size(), 1u);
    const std::string& line = host->debugLines[0].first;
    // rfind with position 0 looks for a match at the very start, so this is a prefix test and text
    // may follow. Lua names a chunk loaded from a string by its first line, with dots for the
    // rest, and the 3 is the line of the source on which failing() stands.
    EXPECT_EQ(line.rfind("ERROR (onUpdate): [string \"luaDebugMode = true...\"]:3: CALLBACK ERROR! Exception: it broke", 0),
              0u)
        << line;
}

// An error raised while handling another one: the cause first, then a blank line and "Next ".
TEST_F(DispatchTest, AChainedHostErrorListsItsCauseFirst) {
    // luaDebugMode is set by the chunk itself, so it is already on when onUpdate runs.
    const auto script = source("luaDebugMode = true\nfunction onUpdate() failing() end");
    Lua_helper::add_callback(script->lua, "failing", hostFunction([](std::span<const rt::Value>) -> rt::Value {
                                 try {
                                     throw rt::Error(rt::Value("cause"));
                                 } catch (const rt::Error&) {
                                     // throw_with_nested has to run inside the catch block: it
                                     // stores the exception being handled in the new one. Thrown
                                     // from outside, "outcome" would carry no cause and the
                                     // expected text could not name "cause" before it.
                                     std::throw_with_nested(rt::Error(rt::Value("outcome")));
                                 }
                             }));
    script->call("onUpdate");
    ASSERT_EQ(host->debugLines.size(), 1u);
    const std::string& line = host->debugLines[0].first;
    EXPECT_NE(line.find("CALLBACK ERROR! Exception: cause\n\nNext Exception: outcome"), std::string::npos) << line;
}

// A host error quoting a script's value of any size: the Lua error quotes the start of its text
// and says it was cut, or, when even that text is past the scripts' bound, says so; and no C++
// exception is left in Lua's frames, where the runtime would count it in flight for good (and
// the bound would no longer be kept at the allocation).
TEST_F(DispatchTest, AHostErrorQuotesAtMostTheStartOfAScriptsHugeValue) {
    const std::string megabyte(1 << 20, 'x');
    // The eight elements repeat one text of 1048576 characters, so the list's own text runs past 8
    // million characters, while the first case needs about one million.
    auto eightTimes = rt::make<rt::Array>(std::vector<rt::Value>(8, rt::Value(megabyte)));
    struct Case {
        const char* what;
        rt::Value thrown;
        std::string said;
    };
    const Case cases[] = {
        {"a megabyte of text", rt::Value(megabyte), "xxx... (cut, 1048576 characters in all)"},
        {"a list whose text is past the bound", rt::Value(eightTimes), "CALLBACK ERROR! Exception: Script ran out of memory"},
    };
    for (const Case& c : cases) {
        // The count of one line below is per case, so lines from the case before must go first.
        host->debugLines.clear();
        const auto script = source("luaDebugMode = true\nfunction onUpdate() failing() end");
        Lua_helper::add_callback(script->lua, "failing", hostFunction([&](std::span<const rt::Value>) -> rt::Value {
                                     throw rt::Error(c.thrown);
                                 }));
        {
            // The shift by 20 turns bytes into whole mebibytes, so the limit sits about 4 above
            // what is held already. One megabyte of text fits in that room and the list's eight do
            // not, which is what separates the two expected messages. The inner block ends the
            // limit's life before the checks, so they and the next case's setup do not run under
            // it.
            const MemoryLimit limit((rt::ScriptMemory::held() >> 20) + 4);
            script->call("onUpdate");
        }
        ASSERT_EQ(host->debugLines.size(), 1u) << c.what;
        const std::string& line = host->debugLines[0].first;
        // On failure the output shows just 200 characters, since a line that was not cut could be
        // a megabyte long.
        EXPECT_NE(line.find(c.said), std::string::npos) << c.what << ": " << line.substr(0, 200);
        EXPECT_LT(line.size(), 8192u) << c.what;
        EXPECT_EQ(std::uncaught_exceptions(), 0) << c.what;
        script->stop();
    }
}

// The nil in the middle of the arguments must still hold its place, so five values arrive, and the
// Lua function arrives wrapped as an object. In the other direction a null result gives Lua no
// value at all: select('#', nothing()) counts 0, yet nothing() in the middle of the table is
// padded to nil by Lua and comes back as null. A false result stays false and is not taken for
// null.
TEST_F(DispatchTest, ArgumentsAndResultsCrossInBothDirections) {
    std::vector<rt::Value> received;
    const auto script = source(
        "function run()\n"
        "  local stored = record\n"
        "  return {stored(1, 'two', nil, true, function() end), nothing(), falsy(), select('#', nothing())}\n"
        "end");
    Lua_helper::add_callback(script->lua, "record", hostFunction([&](std::span<const rt::Value> args) {
                                 // The span is just a view of the arguments, so the values are
                                 // copied out to be checked after the call.
                                 received.assign(args.begin(), args.end());
                                 return rt::Value("answer");
                             }));
    Lua_helper::add_callback(script->lua, "nothing", hostFunction([](std::span<const rt::Value>) { return rt::Value(); }));
    Lua_helper::add_callback(script->lua, "falsy", hostFunction([](std::span<const rt::Value>) { return rt::Value(false); }));
    const rt::Value results = script->call("run");
    ASSERT_EQ(received.size(), 5u);
    EXPECT_EQ(received[0], rt::Value(1.0));
    EXPECT_EQ(received[1], rt::Value("two"));
    EXPECT_TRUE(received[2].isNull());
    EXPECT_EQ(received[3], rt::Value(true));
    EXPECT_EQ(rt::className(received[4]), "llua.LuaCallback");
    EXPECT_EQ(results.toString(), "[answer,null,false,0]");
}

// Both states register "shared", and the second registration replaces the first for both, so even
// the first script gets "b".
TEST_F(DispatchTest, TheFunctionRegisteredLastServesEveryState) {
    const auto first = source("function run() return shared() end");
    const auto second = source("function run() return shared() end");
    Lua_helper::add_callback(first->lua, "shared", hostFunction([](std::span<const rt::Value>) { return rt::Value("a"); }));
    Lua_helper::add_callback(second->lua, "shared", hostFunction([](std::span<const rt::Value>) { return rt::Value("b"); }));
    EXPECT_EQ(first->call("run"), rt::Value("b"));
    EXPECT_EQ(second->call("run"), rt::Value("b"));
    // Removal clears the global in the first state and the shared function behind the name. The
    // second state still has its global, so its call reaches the dispatcher, finds no function and
    // yields nil. The two scripts thus get the same Function_Continue by different ways.
    Lua_helper::remove_callback(first->lua, "shared");
    EXPECT_EQ(first->call("run"), rt::Value(LuaUtils::Function_Continue));  // the global is gone: an error
    EXPECT_EQ(second->call("run"), rt::Value(LuaUtils::Function_Continue));  // no function: nil
}

TEST_F(DispatchTest, LocalFunctionsServeTheirOwnScript) {
    const auto first = source("function run() return whoAmI() end");
    const auto second = source("function run() return whoAmI() end");
    first->addLocalCallback("whoAmI", hostFunction([](std::span<const rt::Value>) { return rt::Value("first"); }));
    second->addLocalCallback("whoAmI", hostFunction([](std::span<const rt::Value>) { return rt::Value("second"); }));
    EXPECT_EQ(first->call("run"), rt::Value("first"));
    EXPECT_EQ(second->call("run"), rt::Value("second"));

    // A script outside the play state's list, called while another was called last: nothing.
    const auto outsider = source("function run() return whoAmI() end");
    // source() put the outsider at the end of the list, so popping the last item takes out exactly
    // that script.
    host->luaArray->items.pop_back();
    outsider->addLocalCallback("whoAmI", hostFunction([](std::span<const rt::Value>) { return rt::Value("outsider"); }));
    GroobaLua::lastCalledScript = first;
    // Going through lua_pcall rather than script->call leaves lastCalledScript at first, which is
    // the state this step needs. The call asks for one result, so index -1 is whoAmI's answer, and
    // the stack is emptied before the normal call that follows.
    lua_getglobal(outsider->lua, "run");
    ASSERT_EQ(lua_pcall(outsider->lua, 0, 1, 0), 0);
    EXPECT_TRUE(lua_isnil(outsider->lua, -1));
    lua_settop(outsider->lua, 0);
    EXPECT_EQ(outsider->call("run"), rt::Value("outsider"));  // called last: its own map
    outsider->stop();
}

TEST_F(DispatchTest, WithErrorsKeptOnTheHostACallFailsWithoutItsDetails) {
    const auto script = source("luaDebugMode = true\nfunction onUpdate() failing() end");
    Lua_helper::add_callback(script->lua, "failing", hostFunction([](std::span<const rt::Value>) -> rt::Value {
                                 throw rt::Error(rt::Value("kept"));
                             }));
    // With the flag off the call still fails and still gives one debug line, but the line lacks
    // the callback error's heading.
    Lua_helper::sendErrorsToLua = false;
    EXPECT_EQ(script->call("onUpdate"), rt::Value(LuaUtils::Function_Continue));
    ASSERT_EQ(host->debugLines.size(), 1u);
    EXPECT_EQ(host->debugLines[0].first.find("CALLBACK ERROR!"), std::string::npos);
}

// Indices count from 0 over the arguments of kinds(). As a boolean, 1 and '1' are true while
// 'true' and 0.5 are false, and nil takes the default. As an integer, '12abc' gives its leading
// 12, 2.9 and -2.9 drop their fraction towards zero to 2 and -2, and leading spaces are skipped.
// As a number, 'x' gives 0.
TEST_F(DispatchTest, ParametersAreReadInTheirDeclaredKinds) {
    std::vector<std::string> seen;
    const auto script = source(
        "function run() kinds(true, 1, '1', 'true', 0.5, nil, '12abc', 2.9, -2.9, '  7', 'x', false) end");
    script->addCallback("kinds", [&](const LuaArgs& a) {
        for (size_t i = 0; i < 4; ++i) seen.push_back(a.boolean(i) ? "T" : "F");
        seen.push_back(a.boolean(4) ? "T" : "F");
        seen.push_back(a.boolean(5, true) ? "T" : "F");
        seen.push_back(std::to_string(a.integer(6)) + "," + std::to_string(a.integer(7)) + "," +
                       std::to_string(a.integer(8)) + "," + std::to_string(a.integer(9)));
        seen.push_back(a.text(1, "") + "|" + a.text(4, "") + "|" + a.text(11, "") + "|" + a.text(5, "def"));
        seen.push_back(std::to_string(a.number(10)) + "," + std::to_string(a.number(6)));
        return rt::Value();
    });
    script->call("run");
    EXPECT_EQ(seen, (std::vector<std::string>{"T", "T", "T", "F", "F", "T", "12,2,-2,7", "1|0.5|false|def",
                                              "0.000000,12.000000"}));
}

TEST_F(DispatchTest, PrintCanBeRoutedToTheTraceOutput) {
    const auto script = source("function go() print('a', 1, nil) end\n"
                               "function bad() print(setmetatable({}, {__tostring = function() return {} end})) end");
    // From here on print in this state goes to the trace output, its arguments joined by tabs and
    // nil written out.
    Lua_helper::register_hxtrace(script->lua);
    script->call("go");
    EXPECT_EQ(traces.back(), "a\t1\tnil");
    // The script's text does not switch debug mode on, so the host does it before the call whose
    // error must be reported. There __tostring returns a table, which print must refuse.
    script->set("luaDebugMode", true);
    script->call("bad");
    ASSERT_EQ(host->debugLines.size(), 1u);
    EXPECT_NE(host->debugLines[0].first.find("'tostring' must return a string to 'print'"), std::string::npos);
}
