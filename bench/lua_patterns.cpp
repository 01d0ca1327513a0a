// The pattern functions of the game's Lua states (llua::LuaPatterns) beside LuaJIT's own on
// common patterns, in one state: each loop runs the same calls through the game's functions
// (string.*) and LuaJIT's (kept as `luajit.*` before they were replaced). Counters: `ours_ns`
// and `luajit_ns` per call and `ratio` (ours / LuaJIT's; the target is at most 2).
#include <benchmark/benchmark.h>

#include <lua.hpp>

#include <chrono>
#include <string>

#include "vorpalua/llua/LuaPatterns.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr char kSetUp[] = R"(
luajit = {find = string.find, match = string.match, gmatch = string.gmatch, gsub = string.gsub}
text = string.rep('The quick brown fox jumps over the lazy dog 42 times.  ', 20)
line = '   player.health = 100; player.speed = 2.5   '
)";

struct Case {
    const char* name;
    // The body of a loop over `lib`, a table of the four functions.
    const char* call;
};

constexpr Case kCases[] = {
    {"FindPlain", "lib.find(text, 'lazy cat')"},
    {"FindDigits", "lib.find(text, '%d+')"},
    {"MatchTrim", "lib.match(line, '^%s*(.-)%s*$')"},
    {"MatchPair", "lib.match(line, '(%w+)%s*=%s*(%w+)')"},
    {"GsubSpaces", "lib.gsub(line, '%s+', ' ')"},
    {"GsubFunction", "lib.gsub(line, '%a+', string.upper)"},
    {"GmatchWords", "for w in lib.gmatch(line, '%a+') do end"},
};

double secondsOf(lua_State* l, const char* run, int count) {
    lua_getglobal(l, run);
    lua_pushinteger(l, count);
    const auto start = Clock::now();
    lua_call(l, 1, 0);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void Patterns(benchmark::State& state) {
    const Case& test = kCases[state.range(0)];
    state.SetLabel(test.name);
    lua_State* l = luaL_newstate();
    luaL_openlibs(l);
    luaJIT_setmode(l, 0, LUAJIT_MODE_ENGINE | LUAJIT_MODE_OFF);
    luaL_dostring(l, kSetUp);
    llua::LuaPatterns::install(l);
    for (const auto& [name, lib] : {std::pair{"ours", "string"}, std::pair{"theirs", "luajit"}}) {
        const std::string loop = std::string("function ") + name + "(n) local lib = " + lib +
                                 " for i = 1, n do " + test.call + " end end";
        luaL_dostring(l, loop.c_str());
    }
    constexpr int kCalls = 1000;
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        ours += secondsOf(l, "ours", kCalls);
        theirs += secondsOf(l, "theirs", kCalls);
    }
    const double calls = static_cast<double>(state.iterations()) * kCalls;
    state.counters["ours_ns"] = ours * 1e9 / calls;
    state.counters["luajit_ns"] = theirs * 1e9 / calls;
    state.counters["ratio"] = ours / theirs;
    lua_close(l);
}
BENCHMARK(Patterns)->DenseRange(0, std::size(kCases) - 1);

}  // namespace
