// The script interpreter against PUC Lua 5.4 (Debian's liblua5.4) on the same five small
// programs: a sum loop, recursive calls, field reads and writes, an array built and summed, and
// many small calls. Each program is parsed (or loaded) once and run once per iteration; both
// must give the same result. The HScript benchmarks report, besides their own time:
//   lua_ms      the best time of one Lua run, run between the timed HScript runs
//   hscript_ms  the best time of one HScript run
//   ratio       hscript_ms / lua_ms (the target is at most 2)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include "quorvex/hscript/Interp.h"
#include "quorvex/hscript/Parser.h"

namespace {

using namespace quorvex::hscript;
using Clock = std::chrono::steady_clock;

struct Program {
    const char* name;
    const char* hscript;
    const char* lua;
    double expected;
};

const Program kPrograms[] = {
    {"Sum10M",
     "var s = 0;\n"
     "for (i in 1...10000001) s += i;\n"
     "s;",
     "local s = 0\n"
     "for i = 1, 10000000 do s = s + i end\n"
     "return s",
     50000005000000.0},
    {"Fib27",
     "function fib(n) { if (n < 2) return n; return fib(n - 1) + fib(n - 2); }\n"
     "fib(27);",
     "function fib(n) if n < 2 then return n end return fib(n - 1) + fib(n - 2) end\n"
     "return fib(27)",
     196418.0},
    {"Fields1M",
     "var o = {x: 0, y: 0};\n"
     "for (i in 0...1000000) { o.x = o.x + 1; }\n"
     "o.x;",
     "local o = {x = 0, y = 0}\n"
     "for i = 0, 999999 do o.x = o.x + 1 end\n"
     "return o.x",
     1000000.0},
    {"Array100k",
     "var a = [];\n"
     "for (i in 0...100000) a.push(i);\n"
     "var s = 0;\n"
     "for (v in a) s += v;\n"
     "s;",
     "local a = {}\n"
     "for i = 0, 99999 do a[#a + 1] = i end\n"
     "local s = 0\n"
     "for _, v in ipairs(a) do s = s + v end\n"
     "return s",
     4999950000.0},
    {"Calls1M",
     "function inc(x) { return x + 1; }\n"
     "var s = 0;\n"
     "for (i in 0...1000000) s = inc(s);\n"
     "s;",
     "function inc(x) return x + 1 end\n"
     "local s = 0\n"
     "for i = 0, 999999 do s = inc(s) end\n"
     "return s",
     1000000.0},
};

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// One Lua state with a program loaded once; run() calls the loaded chunk.
class LuaProgram {
public:
    explicit LuaProgram(const char* text) : L_(luaL_newstate()) {
        luaL_openlibs(L_);
        if (luaL_loadstring(L_, text) != LUA_OK) error_ = lua_tostring(L_, -1);
    }
    ~LuaProgram() { lua_close(L_); }
    LuaProgram(const LuaProgram&) = delete;
    LuaProgram& operator=(const LuaProgram&) = delete;

    const std::string& error() const { return error_; }
    double run() {
        lua_pushvalue(L_, -1);
        if (lua_pcall(L_, 0, 1, 0) != LUA_OK) {
            error_ = lua_tostring(L_, -1);
            lua_pop(L_, 1);
            return NAN;
        }
        const double v = lua_tonumber(L_, -1);
        lua_pop(L_, 1);
        return v;
    }

private:
    lua_State* L_;
    std::string error_;
};

ExprRef parsed(const char* text) {
    auto p = rt::make<Parser>();
    p->allowTypes = p->allowMetadata = p->allowJSON = true;
    return p->parseString(text);
}

// Best time of one Lua run, over a few runs (at least 5, at least ~200 ms in all).
double luaBest(LuaProgram& lua, const Program& p, std::string& problem) {
    double best = INFINITY;
    const auto start = Clock::now();
    for (int n = 0; n < 5 || (n < 200 && msSince(start) < 200); ++n) {
        const auto t = Clock::now();
        const double v = lua.run();
        best = std::min(best, msSince(t));
        if (v != p.expected) problem = "Lua gave " + std::to_string(v) + " " + lua.error();
    }
    return best;
}

void Lua(benchmark::State& state, const Program* p) {
    LuaProgram lua(p->lua);
    if (!lua.error().empty()) return state.SkipWithError(lua.error().c_str());
    for (auto _ : state) {
        const double v = lua.run();
        if (v != p->expected) return state.SkipWithError(("Lua gave " + std::to_string(v)).c_str());
    }
}

void HScript(benchmark::State& state, const Program* p) {
    LuaProgram lua(p->lua);
    if (!lua.error().empty()) return state.SkipWithError(lua.error().c_str());
    std::string problem;
    double luaMs = luaBest(lua, *p, problem);
    if (!problem.empty()) return state.SkipWithError(problem.c_str());

    const ExprRef tree = parsed(p->hscript);
    auto in = rt::make<Interp>();
    double best = INFINITY;
    for (auto _ : state) {
        // A Lua run between HScript runs, so that both see the same load of the machine.
        state.PauseTiming();
        const auto l = Clock::now();
        lua.run();
        luaMs = std::min(luaMs, msSince(l));
        state.ResumeTiming();
        const auto t = Clock::now();
        const rt::Value v = in->execute(tree.get());
        best = std::min(best, msSince(t));
        if (v.toFloat() != p->expected)
            return state.SkipWithError(("HScript gave " + v.toString()).c_str());
    }
    state.counters["lua_ms"] = luaMs;
    state.counters["hscript_ms"] = best;
    state.counters["ratio"] = best / luaMs;
}

[[maybe_unused]] const bool registered = [] {
    for (const Program& p : kPrograms) {
        benchmark::RegisterBenchmark((std::string("Lua/") + p.name).c_str(), Lua, &p)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("HScript/") + p.name).c_str(), HScript, &p)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(0.5);
    }
    return true;
}();

}  // namespace
