// No C++ exception passes through LuaJIT's frames: LuaJIT takes one for a Lua error and never tells
// the C++ runtime it was caught, so the thread would count an exception in flight for good, and the
// program's heap, which refuses a script's memory only where none is in flight, would refuse nothing
// past the scripts' bound from then on.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "../MemoryLimit.h"
#include "LuaHost.h"
#include "runtime/Error.h"
#include "runtime/Function.h"
#include "runtime/ScriptMemory.h"
#include "vorpalua/llua/LuaState.h"
#include "vorpalua/llua/Lua_helper.h"

using llua::Lua_helper;

namespace {

rt::Value throwing(const char* message) {
    return rt::Value(rt::makeFunction("failing", -1, [message](std::span<const rt::Value>) -> rt::Value {
        throw rt::Error(rt::Value(message));
    }));
}

class LuaFramesTest : public LuaGame {
protected:
    // The script log's lines of a call of the script's `go`.
    std::vector<std::string> run(const rt::Ref<GroobaLua>& script) {
        host->debugLines.clear();
        script->call("go");
        return logged();
    }
    // Runs `work`, giving what it wrote to the console.
    template <class F>
    static std::string console(F&& work) {
        testing::internal::CaptureStderr();
        work();
        return testing::internal::GetCapturedStderr();
    }
    static constexpr const char* kLost = "A C++ exception passed through Lua's frames";

    // No exception is counted in flight, and a host function's allocation past the scripts' bound,
    // in a later script, is refused with the bound's error.
    void expectTheBoundKept(const std::string& what) {
        EXPECT_EQ(std::uncaught_exceptions(), 0) << what;
        const auto later = source("luaDebugMode = true\nfunction go() build() end");
        Lua_helper::add_callback(later->lua, "build", rt::Value(rt::makeFunction("build", -1, [](std::span<const rt::Value>) {
                                     const std::string built(size_t(64) << 20, 'x');
                                     return rt::Value(static_cast<int32_t>(built.size()));
                                 })));
        std::vector<std::string> lines;
        {
            const MemoryLimit limit((rt::ScriptMemory::held() >> 20) + 8);
            lines = run(later);
        }
        ASSERT_EQ(lines.size(), 1u) << what;
        EXPECT_NE(lines[0].find("Script ran out of memory"), std::string::npos) << what << ": " << lines[0];
        later->stop();
    }
};

// Each of the bridge's native functions that runs the game's code, made to fail with a C++
// exception: the call fails with a Lua error telling the failure, and the bound stays on.
TEST_F(LuaFramesTest, ANativeFunctionsFailureBecomesALuaErrorAndTheBoundStaysOn) {
    struct Case {
        const char* what;
        const char* code;
        std::function<void(lua_State*)> prepare;
        const char* said;
        bool bounded = false;
    };
    const rt::Value trace = Lua_helper::trace;
    const Case cases[] = {
        {"a host error kept on the host", "function go() failing() end",
         [](lua_State* l) {
             Lua_helper::sendErrorsToLua = false;
             Lua_helper::add_callback(l, "failing", throwing("kept"));
         },
         "]:2: kept"},
        {"a host error sent to Lua", "function go() failing() end",
         [](lua_State* l) { Lua_helper::add_callback(l, "failing", throwing("sent")); }, "CALLBACK ERROR! Exception: sent"},
        {"a print whose trace fails", "function go() print('a') end",
         [](lua_State* l) {
             Lua_helper::register_hxtrace(l);
             Lua_helper::trace = throwing("no trace");
         },
         "]:2: no trace"},
        {"a require whose name is refused at the bound",
         "local name = string.rep('a', 8 * 1024 * 1024)\nfunction go() require(name) end", [](lua_State*) {},
         "]:3: Script ran out of memory", true},
    };
    for (const Case& c : cases) {
        const auto script = source(std::string("luaDebugMode = true\n") + c.code);
        c.prepare(script->lua);
        std::vector<std::string> lines;
        const std::string said = console([&] {
            std::optional<MemoryLimit> limit;
            if (c.bounded) limit.emplace((rt::ScriptMemory::held() >> 20) + 4);
            lines = run(script);
        });
        EXPECT_EQ(said.find(kLost), std::string::npos) << c.what;
        Lua_helper::trace = trace;
        Lua_helper::sendErrorsToLua = true;
        ASSERT_EQ(lines.size(), 1u) << c.what;
        EXPECT_NE(lines[0].find(c.said), std::string::npos) << c.what << ": " << lines[0];
        EXPECT_EQ(lines[0].find("C++ exception"), std::string::npos) << c.what << ": " << lines[0];
        script->stop();
        expectTheBoundKept(c.what);
    }
}

// The game's protected work on a state, ended by a Lua error: the error goes to the protected call
// untouched by any handler of the game's.
TEST_F(LuaFramesTest, ALuaErrorInTheGamesProtectedWorkLeavesTheBoundOn) {
    const auto script = source("x = 1");
    std::optional<std::string> failure;
    const std::string said = console(
        [&] { failure = llua::LuaState::protect(script->lua, [&] { luaL_error(script->lua, "raised in the work"); }); });
    EXPECT_EQ(said.find(kLost), std::string::npos);
    ASSERT_TRUE(failure);
    EXPECT_NE(failure->find("raised in the work"), std::string::npos) << *failure;
    script->stop();
    expectTheBoundKept("protected work");
}

// A native function of no care of the bridge's, letting a C++ exception into Lua's frames: the
// count of exceptions in flight is put right as the call returns, and the console says so.
TEST_F(LuaFramesTest, AnExceptionLostInLuasFramesIsPutRightAndSaid) {
    const auto script = source("luaDebugMode = true\nfunction go() careless() end");
    lua_pushcfunction(script->lua, [](lua_State*) -> int { throw std::runtime_error("careless"); });
    lua_setglobal(script->lua, "careless");
    std::vector<std::string> lines;
    const std::string said = console([&] { lines = run(script); });
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(said.find(std::string(kLost) + " (in go)"), std::string::npos) << said;
    script->stop();
    expectTheBoundKept("a careless native function");
}

}  // namespace
