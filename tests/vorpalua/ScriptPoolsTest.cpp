// A thread pool a script makes ends with the script, wherever the game holds it: its threads are
// joined as the script ends, its share of the scripts' threads is given back, and the game's use of
// it afterwards raises a script error.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

#include "LuaHost.h"
#include "quorvex/rune/Rune.h"
#include "quorvex/rune/RuneConfig.h"
#include "runtime/Error.h"
#include "runtime/FixedThreadPool.h"
#include "runtime/Function.h"
#include "runtime/ScriptStarts.h"
#include "vorpalua/llua/Lua_helper.h"
#include "states/LoadingState.h"
#include "backend/MusicBeatState.h"

namespace {

using quorvex::rune::Rune;
using quorvex::rune::RuneConfig;

int threadsNow() {
    return int(std::distance(std::filesystem::directory_iterator("/proc/self/task"), std::filesystem::directory_iterator()));
}

// The threads of this process once those joined have left the system's list, which it empties
// a moment after the join returns.
int threadsOnceJoinedLeft(int expected) {
    for (int i = 0; i < 1'000'000 && threadsNow() > expected; ++i) std::this_thread::yield();
    return threadsNow();
}

class ScriptPoolsTest : public LuaGame {
protected:
    void SetUp() override {
        LuaGame::SetUp();
        Rune::destroyAll();
    }
    void TearDown() override {
        Rune::destroyAll();
        LoadingState::threadPool = nullptr;
        LuaGame::TearDown();
    }

public:
    using LuaGame::source;
    // What the game's place a script put the pool in holds.
    rt::Value kept;
    rt::Value keeper() {
        return rt::Value(rt::makeFunction("keep", 1, [this](std::span<const rt::Value> a) {
            kept = a.empty() ? rt::Value() : a[0];
            return rt::Value();
        }));
    }
};

TEST_F(ScriptPoolsTest, APoolAScriptMadeEndsWithItWhereverTheGameHoldsIt) {
    struct Case {
        const char* what;
        // Starts the script, which makes a pool of 4 and puts it in the game's place, and gives
        // what ends it.
        std::function<std::function<void()>(ScriptPoolsTest&)> start;
        // The game's place.
        std::function<rt::Value(ScriptPoolsTest&)> place;
    };
    const auto hscript = [](const char* code) {
        return [code](ScriptPoolsTest& t) -> std::function<void()> {
            const rt::Ref<Rune> s = Rune::create(code, rt::Value(rt::make<RuneConfig>("pools", rt::Value(true))));
            s->set("keep", t.keeper());
            s->call("go");
            return [s] { s->destroy(); };
        };
    };
    const auto lua = [](const char* code) {
        return [code](ScriptPoolsTest& t) -> std::function<void()> {
            const rt::Ref<GroobaLua> s = t.source(std::string("luaDebugMode = true\nfunction go() ") + code + " end");
            llua::Lua_helper::add_callback(s->lua, "keep", t.keeper());
            s->call("go");
            return [s] { s->stop(); };
        };
    };
    const auto keptByTheGame = [](ScriptPoolsTest& t) { return t.kept; };
    const auto theLoadersPool = [](ScriptPoolsTest&) { return rt::Value(LoadingState::threadPool); };
    const auto theStatesVariable = [](ScriptPoolsTest&) { return rt::deref(MusicBeatState::getVariables()).get("pool"); };
    const Case cases[] = {
        {"HScript, a game object's field", hscript("function go() keep(new sys.thread.FixedThreadPool(4));"),
         keptByTheGame},
        {"HScript, a static",
         hscript("import states.LoadingState;\nfunction go() LoadingState.threadPool = new sys.thread.FixedThreadPool(4);"), theLoadersPool},
        {"Lua, a static",
         lua("createInstance('made', 'sys.thread.FixedThreadPool', {4})\n"
             "setPropertyFromClass('states.LoadingState', 'threadPool', instanceArg('made'), false, true)"),
         theLoadersPool},
        {"Lua, the state's variables", lua("createInstance('pool', 'sys.thread.FixedThreadPool', {4})"),
         theStatesVariable},
    };
    for (const Case& c : cases) {
        const int before = threadsNow();
        const std::function<void()> end = c.start(*this);
        const rt::Value held = c.place(*this);
        auto* pool = held.as<rt::FixedThreadPool>();
        ASSERT_NE(pool, nullptr) << c.what << ": " << testing::PrintToString(logged());
        EXPECT_FALSE(pool->isShutDown()) << c.what;
        EXPECT_EQ(rt::ScriptStarts::threads.live(), 4) << c.what;
        EXPECT_GE(threadsNow(), before + 4) << c.what;

        end();
        EXPECT_TRUE(pool->isShutDown()) << c.what;
        EXPECT_EQ(rt::ScriptStarts::threads.live(), 0) << c.what;
        EXPECT_LE(threadsOnceJoinedLeft(before), before) << c.what;
        EXPECT_THROW(pool->run([] {}), rt::Error) << c.what;
        kept = rt::Value();
        LoadingState::threadPool = nullptr;
        rt::deref(MusicBeatState::getVariables()).remove("pool");
        rt::deref(MusicBeatState::getVariables()).remove("made");
    }
}

// The game's own pool, made while a script's call runs (the song preloader's, started for a week
// a script chose), is the game's: its threads count nothing against the scripts' bound, and it
// outlives the script.
TEST_F(ScriptPoolsTest, TheGamesPoolMadeDuringAScriptsCallOutlivesIt) {
    const auto lua = [this](const std::string& code) -> std::function<void()> {
        const rt::Ref<GroobaLua> s = source("function go() " + code + " end");
        llua::Lua_helper::add_callback(s->lua, "make", rt::Value(rt::makeFunction("make", 0, [](std::span<const rt::Value>) {
                                           LoadingState::threadPool = rt::make<rt::FixedThreadPool>(2);
                                           return rt::Value();
                                       })));
        s->call("go");
        return [s] { s->stop(); };
    };
    const auto hscript = [](const std::string& code) -> std::function<void()> {
        const rt::Ref<Rune> s = Rune::create("import states.LoadingState;\nfunction go() " + code,
                                             rt::Value(rt::make<RuneConfig>("pools", rt::Value(true))));
        s->call("go");
        return [s] { s->destroy(); };
    };
    const struct {
        const char* what;
        std::function<std::function<void()>()> start;
    } cases[] = {
        {"the game's code in a Lua call", [&] { return lua("make()"); }},
        {"the preloader's start, by name from Lua", [&] { return lua("callMethodFromClass('states.LoadingState', '_startPool', {})"); }},
        {"the preloader's start, by name from HScript", [&] { return hscript("LoadingState._startPool();"); }},
    };
    for (const auto& c : cases) {
        LoadingState::threadPool = nullptr;
        const std::function<void()> end = c.start();
        ASSERT_TRUE(LoadingState::threadPool) << c.what << ": " << testing::PrintToString(logged());
        EXPECT_EQ(rt::ScriptStarts::threads.live(), 0) << c.what;
        end();
        ASSERT_TRUE(LoadingState::threadPool) << c.what;
        EXPECT_FALSE(LoadingState::threadPool->isShutDown()) << c.what;
        EXPECT_NO_THROW(LoadingState::threadPool->run([] {})) << c.what;
        EXPECT_EQ(rt::ScriptStarts::threads.live(), 0) << c.what;
    }
}

}  // namespace
