// A thread pool a script makes ends with the script, wherever the game holds it: its threads are
// joined as the script ends, its share of the scripts' threads is given back, and the game's use of
// it afterwards raises a script error.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "../platform/sound/Tone.h"
#include "LuaHost.h"
#include "backend/Paths.h"
#include "platform/media/Sound.h"
#include "quorvex/rune/Rune.h"
#include "quorvex/rune/RuneConfig.h"
#include "runtime/Error.h"
#include "runtime/FixedThreadPool.h"
#include "runtime/Function.h"
#include "runtime/ScriptMemory.h"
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

// The song preloader's decodes a script's call set going (as when it chose a song) end with the
// script: the decode under way stops within a block and the jobs still queued are dropped, all
// ending counted so the preparation completes; nothing partly decoded lands in the caches, the
// memory and the share of the threads (the pool shut down meanwhile) are given back, and the
// game's next preparation of the same song, on the pool the script's work used, decodes it whole.
TEST_F(ScriptPoolsTest, ThePreloadersDecodesForAScriptEndWithIt) {
    // Twenty minutes in links of a second, decoded whole: seconds of the machine's work.
    constexpr int kLinks = 1200;
    const platform::PcmData second = tone::sine(1, 22050, 1000);
    const std::vector<uint8_t> bytes = tone::chained(std::vector<std::vector<uint8_t>>(kLinks, tone::ogg(second)));
    write("assets/songs/tune/Inst.ogg", std::string(bytes.begin(), bytes.end()));
    png("assets/shared/images/menu.png");
    const std::string song = "assets/songs/tune/Inst.ogg";
    const size_t decoded = second.samples.size() * sizeof(int16_t) * kLinks;
    const auto hscript = [] {
        const rt::Ref<Rune> s = Rune::create("import states.LoadingState;\nfunction go() LoadingState.startThreads();",
                                             rt::Value(rt::make<RuneConfig>("preload", rt::Value(true))));
        s->call("go");
        return std::function<void()>([s] { s->destroy(); });
    };
    const auto lua = [this] {
        const rt::Ref<GroobaLua> s = source("function go() callMethodFromClass('states.LoadingState', 'startThreads', {}) end");
        s->call("go");
        return std::function<void()>([s] { s->stop(); });
    };
    const auto prepared = [] {
        for (int turn = 0; turn < 300'000 && LoadingState::get_loaded() < LoadingState::loadMax; ++turn)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return LoadingState::checkLoaded();
    };
    const struct {
        const char* what;
        std::function<std::function<void()>()> start;
        bool shutDown;
    } cases[] = {{"HScript, the pool kept", hscript, false}, {"Lua, the pool shut down", lua, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Paths::currentTrackedSounds = rt::make<rt::StringMap>();
        Paths::currentTrackedAssets = rt::make<rt::StringMap>();
        traces.clear();
        // One worker: the image waits behind the song.
        const auto pool = rt::make<rt::FixedThreadPool>(1);
        LoadingState::threadPool = pool;
        LoadingState::songsToPrepare = rt::make<rt::Array>(std::initializer_list<rt::Value>{rt::Value("tune/Inst")});
        LoadingState::imagesToPrepare = rt::make<rt::Array>(std::initializer_list<rt::Value>{rt::Value("menu")});
        const size_t before = rt::ScriptMemory::held();
        const std::function<void()> end = c.start();
        ASSERT_EQ(LoadingState::threadPool, pool) << testing::PrintToString(logged());
        EXPECT_EQ(rt::FixedThreadPool::errandsUnended(), 2);
        // The decoding is under way once it has taken room for the whole sound; the pause only
        // paces the turns.
        const size_t room = before + decoded / 10 * 9;
        for (int turn = 0; turn < 300'000 && rt::ScriptMemory::held() < room; ++turn)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_GE(rt::ScriptMemory::held(), room);
        if (c.shutDown) {
            pool->shutdown();
            EXPECT_EQ(rt::ScriptStarts::threads.live(), 1);
        }

        end();
        EXPECT_EQ(rt::FixedThreadPool::errandsUnended(), 1) << "the image dropped at once";
        for (int turn = 0; turn < 300'000 && rt::FixedThreadPool::errandsUnended() > 0; ++turn)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(rt::FixedThreadPool::errandsUnended(), 0);
        EXPECT_TRUE(prepared());
        EXPECT_FALSE(Paths::currentTrackedSounds->exists(song));
        EXPECT_FALSE(Paths::currentTrackedAssets->exists("images/menu.png"));
        for (const char* job : {"song tune/Inst", "image menu"})
            EXPECT_NE(std::find(traces.begin(), traces.end(),
                                std::string("Stopped preloading ") + job + ": the script that asked for it ended"),
                      traces.end())
                << job << ": " << testing::PrintToString(traces);
        EXPECT_LT(rt::ScriptMemory::held(), before + (1 << 20));
        for (int turn = 0; turn < 300'000 && rt::ScriptStarts::threads.live() > 0; ++turn)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(rt::ScriptStarts::threads.live(), 0);

        // The game's own preparation, on the same pool unless it was shut down.
        LoadingState::startThreads();
        EXPECT_EQ(LoadingState::threadPool == pool, !c.shutDown);
        EXPECT_TRUE(prepared());
        const auto* sound = Paths::currentTrackedSounds->get(song).as<platform::Sound>();
        ASSERT_NE(sound, nullptr);
        EXPECT_NEAR(sound->length(), kLinks * 1000.0, 1.0);
        EXPECT_TRUE(Paths::currentTrackedAssets->exists("images/menu.png"));
        LoadingState::_loaded();
    }
    LoadingState::songsToPrepare = rt::make<rt::Array>();
    LoadingState::imagesToPrepare = rt::make<rt::Array>();
}

}  // namespace
