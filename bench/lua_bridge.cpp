// The Lua bridge beside hand-written LuaJIT C API code doing the same work, in one program:
// host-to-Lua hook calls (onUpdate on 10 scripts) and Lua-to-host property reads and writes on
// dotted paths. Each benchmark reports both times per operation and their ratio (bridge / raw).
#include <benchmark/benchmark.h>

#include <lua.hpp>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "backend/MusicBeatState.h"
#include "orb/OrbG.h"
#include "orb/OrbGame.h"
#include "orb/OrbSprite.h"
#include "orb/addons/transition/OrbTransitionableState.h"
#include "platform/app/Application.h"
#include "platform/app/ManualClock.h"
#include "runtime/Array.h"
#include "runtime/Function.h"
#include "vorpalua/GroobaLua.h"
#include "vorpalua/LuaUtils.h"
#include "vorpalua/llua/LuaState.h"

namespace {

using Clock = std::chrono::steady_clock;

// A game on a headless window whose current state is a beat-aware state holding the sprite
// "hero" in its script-variables map.
struct Game {
    Game() {
        platform::WindowAttributes attributes;
        attributes.width = 64;
        attributes.height = 48;
        attributes.context.hardware = false;
        app = std::make_unique<platform::Application>(attributes, std::make_unique<platform::ManualClock>());
        game = rt::make<OrbGame>(64, 48, rt::Value(), 60, 60, true);
        app->root().addChild(game);
        OrbTransitionableState::skipNextTransIn = true;
        OrbTransitionableState::skipNextTransOut = true;
        auto state = rt::make<MusicBeatState>();
        OrbG::switchState(NextState(rt::Ref<OrbState>(state)));
        game->_accumulator = 0;
        game->onEnterFrame();
        hero = rt::make<OrbSprite>(0, 0);
        state->variables->set("hero", rt::Value(hero));
    }
    std::unique_ptr<platform::Application> app;
    rt::Ref<OrbGame> game;
    rt::Ref<OrbSprite> hero;
};

const char* const kHook = "t = 0 function onUpdate(elapsed) t = t + elapsed end";

void report(benchmark::State& state, double bridge, double raw, double operations) {
    state.counters["bridge_ns"] = bridge * 1e9 / operations;
    state.counters["raw_ns"] = raw * 1e9 / operations;
    state.counters["ratio"] = bridge / raw;
    state.SetItemsProcessed(static_cast<int64_t>(operations));
}

// The game runs every state in LuaJIT's interpreter, its compiler off, with the time budget's
// count hook (which only the interpreter runs; LuaJIT compiles nothing while it is set). Each
// benchmark runs as the game does (argument 0) and, for the comparison, with the compiler on and
// the hook off, in both the bridge's states and the reference's (1). The compiler takes its
// parameters (how hot a loop must be, how many traces it may make) from the jit library as it
// opens, which the game's states never open: with the engine merely switched on, such a state
// compiles nothing. So the comparison opens it, which also switches the engine on.
void useCompiler(const benchmark::State& state, lua_State* l) {
    if (!state.range(0)) return;
    lua_sethook(l, nullptr, 0, 0);
    lua_pushcfunction(l, luaopen_jit);
    lua_call(l, 0, 0);
}

// How many traces LuaJIT's compiler has made in the state, which shows whether compiled code
// ran: the trace numbers from 1 up that jit.util's traceinfo knows.
int tracesOf(lua_State* l) {
    lua_pushcfunction(l, luaopen_jit);
    lua_call(l, 0, 0);
    lua_getfield(l, LUA_REGISTRYINDEX, "_PRELOAD");
    lua_getfield(l, -1, "jit.util");
    lua_call(l, 0, 1);
    int traces = 0;
    for (bool found = true; found; traces += found) {
        lua_getfield(l, -1, "traceinfo");
        lua_pushinteger(l, traces + 1);
        lua_call(l, 1, 1);
        found = !lua_isnil(l, -1);
        lua_pop(l, 1);
    }
    lua_pop(l, 2);
    return traces;
}

// onUpdate to 10 scripts: through the script objects, and as pcalls on 10 plain states.
void HookDispatch(benchmark::State& state) {
    std::vector<rt::Ref<GroobaLua>> scripts;
    std::vector<lua_State*> raw;
    for (int i = 0; i < 10; ++i) {
        scripts.push_back(rt::make<GroobaLua>(kHook, true));
        raw.push_back(llua::LuaState::open());
        useCompiler(state, scripts.back()->lua);
        useCompiler(state, raw.back());
        luaL_dostring(raw.back(), kHook);
    }
    const auto args = rt::make<rt::Array>(std::initializer_list<rt::Value>{rt::Value(1.0 / 60)});
    double bridge = 0, reference = 0, calls = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (const auto& script : scripts) benchmark::DoNotOptimize(script->call("onUpdate", args));
        const auto middle = Clock::now();
        for (lua_State* l : raw) {
            lua_getglobal(l, "onUpdate");
            lua_pushnumber(l, 1.0 / 60);
            if (lua_pcall(l, 1, 1, 0) == 0) benchmark::DoNotOptimize(lua_isnil(l, -1));
            lua_settop(l, 0);
        }
        const auto end = Clock::now();
        bridge += std::chrono::duration<double>(middle - start).count();
        reference += std::chrono::duration<double>(end - middle).count();
        calls += 10;
    }
    report(state, bridge, reference, calls);
    for (const auto& script : scripts) script->stop();
    for (lua_State* l : raw) llua::LuaState::close(l);
}
BENCHMARK(HookDispatch)->ArgName("compiler")->Arg(0)->Arg(1);

// The same lookups as the bridge's getProperty and setProperty, written directly on the C API.
rt::Value rawHolder(const std::string& path, std::string& last) {
    const std::vector<std::string> segments = LuaUtils::split(path, '.');
    last = segments.back();
    return LuaUtils::getPropertyLoop(segments);
}

int rawGetProperty(lua_State* l) {
    std::string last;
    const rt::Value holder = rawHolder(lua_tostring(l, 1), last);
    lua_pushnumber(l, LuaUtils::getVarInArray(holder, last).toFloat());
    return 1;
}

int rawSetProperty(lua_State* l) {
    std::string last;
    const rt::Value holder = rawHolder(lua_tostring(l, 1), last);
    LuaUtils::setVarInArray(holder, last, rt::Value(lua_tonumber(l, 2)));
    return 0;
}

const char* const kLoop =
    "function run(n) for i = 1, n do setProperty('hero.scale.x', getProperty('hero.scale.x') + 1) end end";

// getProperty and setProperty of "hero.scale.x", 100 of each per Lua call.
void PropertyPaths(benchmark::State& state) {
    Game game;
    const auto script = rt::make<GroobaLua>(kLoop, true);
    lua_State* raw = llua::LuaState::open();
    useCompiler(state, script->lua);
    useCompiler(state, raw);
    lua_register(raw, "getProperty", rawGetProperty);
    lua_register(raw, "setProperty", rawSetProperty);
    luaL_dostring(raw, kLoop);
    const auto args = rt::make<rt::Array>(std::initializer_list<rt::Value>{rt::Value(100)});
    double bridge = 0, reference = 0, calls = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        script->call("run", args);
        const auto middle = Clock::now();
        lua_getglobal(raw, "run");
        lua_pushnumber(raw, 100);
        lua_pcall(raw, 1, 0, 0);
        const auto end = Clock::now();
        bridge += std::chrono::duration<double>(middle - start).count();
        reference += std::chrono::duration<double>(end - middle).count();
        calls += 200;
    }
    report(state, bridge, reference, calls);
    script->stop();
    llua::LuaState::close(raw);
}
BENCHMARK(PropertyPaths)->ArgName("compiler")->Arg(0)->Arg(1);

// Loops a script writes, each `run(n)` of n passes: arithmetic, fields, a table, calls of a small
// function, and strings built through the library.
const char* const kLoops[] = {
    "function run(n) local s = 0 for i = 1, n do s = s + (i % 7) * 0.5 end return s end",
    "function run(n) local s = 0 for i = 1, n do s = s + i * 0.5 end return s end",
    "function run(n) local o = {x = 0, y = 0} for i = 1, n do o.x = o.x + 1 o.y = o.x * 2 end return o.y end",
    "local t = {} for i = 1, 1000 do t[i] = i end\n"
    "function run(n) local s = 0 for i = 1, n do s = s + t[i % 1000 + 1] end return s end",
    "local function f(a) return a + 1 end\nfunction run(n) local s = 0 for i = 1, n do s = f(s) end return s end",
    "function run(n) local t = {} for i = 1, n / 10 do t[#t + 1] = tostring(i) end return #table.concat(t) end",
};
const char* const kLoopNames[] = {"remainder", "multiply_add", "fields", "table_sum", "calls", "strings"};

// A script's own loop, of 100,000 passes, where the compiler matters most: `pass_ns` per pass.
void ScriptLoop(benchmark::State& state) {
    const auto script = rt::make<GroobaLua>(kLoops[state.range(1)], true);
    state.SetLabel(kLoopNames[state.range(1)]);
    useCompiler(state, script->lua);
    const auto args = rt::make<rt::Array>(std::initializer_list<rt::Value>{rt::Value(100000)});
    double seconds = 0, passes = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(script->call("run", args));
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        passes += 100000;
    }
    state.counters["pass_ns"] = seconds * 1e9 / passes;
    state.counters["traces"] = tracesOf(script->lua);
    script->stop();
}
BENCHMARK(ScriptLoop)->ArgNames({"compiler", "loop"})->ArgsProduct({{0, 1}, {0, 1, 2, 3, 4, 5}});

}  // namespace
