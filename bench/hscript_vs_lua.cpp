// The script interpreter against PUC Lua 5.4 (Debian's liblua5.4) on the same small programs, each
// written as a programmer of its language writes it (in Lua, functions and variables are locals):
// a sum loop, recursive calls (a body returning a conditional expression, and one with an if and
// two returns), field reads and writes of an anonymous object at the top level, an array built and
// summed, calls of a two-argument function from a top-level loop, and the common shapes of field
// access (two fields updated by two others, a sprite's fields by name, a record two deep, a field
// added after the record was made, an array's records read in a loop, a map's keys walked and read
// at), and shapes written apart from those (a function called per pass updating an outer record, a
// closure updating a captured local, fields copied between records, a field set from another plus
// a constant, a map read and written at constant keys). Each program is parsed (or loaded) once and run once per iteration; both must give the same
// result. The engine links LuaJIT, whose symbols carry the same names as Lua 5.4's, so Lua 5.4 is
// opened on its own (dlopen with deep binding) and called through the functions it exports, never
// through names the linker could bind to LuaJIT. The HScript benchmarks report, besides their own time:
//   lua_ms      the best time of one Lua run, run between the timed HScript runs
//   hscript_ms  the best time of one HScript run
//   ratio       hscript_ms / lua_ms (the target is at most 2)
#include <benchmark/benchmark.h>

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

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
     "function fib(n) { return n < 2 ? n : fib(n - 1) + fib(n - 2); }\n"
     "fib(27);",
     "local function fib(n) if n < 2 then return n end return fib(n - 1) + fib(n - 2) end\n"
     "return fib(27)",
     196418.0},
    {"Fib27If",
     "function fib(n) { if (n < 2) return n; return fib(n - 1) + fib(n - 2); }\n"
     "fib(27);",
     "local function fib(n) if n < 2 then return n end return fib(n - 1) + fib(n - 2) end\n"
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
     "function add(a, b) { return a + b; }\n"
     "var s = 0;\n"
     "for (i in 0...1000000) s = add(s, 1);\n"
     "s;",
     "local function add(a, b) return a + b end\n"
     "local s = 0\n"
     "for i = 0, 999999 do s = add(s, 1) end\n"
     "return s",
     1000000.0},
    // The common shapes of field access in a mod's per-frame code.
    {"TwoFields1M",
     "var o = {x: 0, y: 0, vx: 1, vy: 2};\n"
     "for (i in 0...1000000) { o.x = o.x + o.vx; o.y += o.vy; }\n"
     "o.x + o.y;",
     "local o = {x = 0, y = 0, vx = 1, vy = 2}\n"
     "for i = 0, 999999 do o.x = o.x + o.vx; o.y = o.y + o.vy end\n"
     "return o.x + o.y",
     3000000.0},
    {"Sprite1M",
     "import orb.OrbSprite;\n"
     "var s = new OrbSprite();\n"
     "for (i in 0...1000000) { s.x = s.x + 1; s.alpha = 1 - s.alpha; }\n"
     "s.x + s.alpha;",
     "local s = {x = 0, alpha = 1}\n"
     "for i = 0, 999999 do s.x = s.x + 1; s.alpha = 1 - s.alpha end\n"
     "return s.x + s.alpha",
     1000001.0},
    {"Nested1M",
     "var o = {a: {b: 0}};\n"
     "for (i in 0...1000000) o.a.b = o.a.b + 1;\n"
     "o.a.b;",
     "local o = {a = {b = 0}}\n"
     "for i = 0, 999999 do o.a.b = o.a.b + 1 end\n"
     "return o.a.b",
     1000000.0},
    {"AddedField1M",
     "var o = {x: 0};\n"
     "o.score = 0;\n"
     "for (i in 0...1000000) { o.score = o.score + 2; o.x = o.score; }\n"
     "o.x;",
     "local o = {x = 0}\n"
     "o.score = 0\n"
     "for i = 0, 999999 do o.score = o.score + 2; o.x = o.score end\n"
     "return o.x",
     2000000.0},
    {"ObjectArray1M",
     "var ps = [];\n"
     "for (i in 0...1000) ps.push({x: i, y: 1});\n"
     "var s = 0;\n"
     "for (k in 0...1000) for (p in ps) s += p.x + p.y;\n"
     "s;",
     "local ps = {}\n"
     "for i = 0, 999 do ps[#ps + 1] = {x = i, y = 1} end\n"
     "local s = 0\n"
     "for k = 1, 1000 do for _, p in ipairs(ps) do s = s + p.x + p.y end end\n"
     "return s",
     500500000.0},
    {"MapKeys1M",
     "var m = [\"x\" => 1, \"y\" => 2, \"w\" => 3, \"h\" => 4];\n"
     "var s = 0;\n"
     "for (i in 0...250000) for (k in m.keys()) s += m[k];\n"
     "s;",
     "local m = {x = 1, y = 2, w = 3, h = 4}\n"
     "local s = 0\n"
     "for i = 1, 250000 do for k in pairs(m) do s = s + m[k] end end\n"
     "return s",
     2500000.0},
    // Shapes written apart from the ones above: per-frame code as mods write it.
    {"OnUpdate1M",
     "var player = {x: 0, y: 0, vx: 1, vy: 2};\n"
     "function onUpdate(elapsed) { player.x += player.vx * elapsed; player.y = player.y + player.vy; }\n"
     "for (i in 0...1000000) onUpdate(1);\n"
     "player.x + player.y;",
     "local player = {x = 0, y = 0, vx = 1, vy = 2}\n"
     "local function onUpdate(elapsed) player.x = player.x + player.vx * elapsed; player.y = player.y + player.vy end\n"
     "for i = 0, 999999 do onUpdate(1) end\n"
     "return player.x + player.y",
     3000000.0},
    {"Closure1M",
     "function counter() { var n = 0; return function() { n += 1; return n; }; }\n"
     "var tick = counter();\n"
     "var s = 0;\n"
     "for (i in 0...1000000) s = tick();\n"
     "s;",
     "local function counter() local n = 0; return function() n = n + 1; return n end end\n"
     "local tick = counter()\n"
     "local s = 0\n"
     "for i = 0, 999999 do s = tick() end\n"
     "return s",
     1000000.0},
    {"CopyFields1M",
     "var from = {x: 0, y: 5, angle: 90};\n"
     "var to = {x: 0, y: 0, angle: 0};\n"
     "for (i in 0...1000000) { from.x = i; to.x = from.x; to.y = from.y; to.angle = from.angle; }\n"
     "to.x + to.y + to.angle;",
     "local from = {x = 0, y = 5, angle = 90}\n"
     "local to = {x = 0, y = 0, angle = 0}\n"
     "for i = 0, 999999 do from.x = i; to.x = from.x; to.y = from.y; to.angle = from.angle end\n"
     "return to.x + to.y + to.angle",
     1000094.0},
    {"FieldPlusConst1M",
     "var note = {time: 0, hold: 0};\n"
     "for (i in 0...1000000) { note.hold = note.time + 150; note.time = note.hold - 149; }\n"
     "note.time;",
     "local note = {time = 0, hold = 0}\n"
     "for i = 0, 999999 do note.hold = note.time + 150; note.time = note.hold - 149 end\n"
     "return note.time",
     1000000.0},
    {"MapConstKeys1M",
     "var stats = [\"hits\" => 0, \"misses\" => 0, \"combo\" => 0];\n"
     "for (i in 0...1000000) { stats[\"hits\"] = stats[\"hits\"] + 1; stats[\"combo\"] += 2; }\n"
     "stats[\"hits\"] + stats[\"combo\"];",
     "local stats = {hits = 0, misses = 0, combo = 0}\n"
     "for i = 0, 999999 do stats[\"hits\"] = stats[\"hits\"] + 1; stats[\"combo\"] = stats[\"combo\"] + 2 end\n"
     "return stats[\"hits\"] + stats[\"combo\"]",
     3000000.0},
};

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The few functions of Lua 5.4's C API the benchmark uses, taken from Debian's liblua5.4.
class Lua54 {
public:
    struct State;
    using KFunction = int (*)(State*, int, std::intptr_t);

    static const Lua54& get() {
        static const Lua54 api;
        return api;
    }
    const std::string& error() const { return error_; }

    State* (*newstate)() = nullptr;
    void (*openlibs)(State*) = nullptr;
    int (*loadstring)(State*, const char*) = nullptr;
    void (*close)(State*) = nullptr;
    double (*version)(State*) = nullptr;
    void (*pushvalue)(State*, int) = nullptr;
    int (*pcallk)(State*, int, int, int, std::intptr_t, KFunction) = nullptr;
    double (*tonumberx)(State*, int, int*) = nullptr;
    const char* (*tolstring)(State*, int, std::size_t*) = nullptr;
    void (*settop)(State*, int) = nullptr;

private:
    Lua54() {
        // Deep binding keeps the library's calls among its own functions inside it.
        void* lib = dlopen("liblua5.4.so.0", RTLD_NOW | RTLD_LOCAL | RTLD_DEEPBIND);
        if (!lib) {
            error_ = dlerror();
            return;
        }
        bool complete = true;
        auto bind = [&](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
            complete = complete && fn;
        };
        bind(newstate, "luaL_newstate");
        bind(openlibs, "luaL_openlibs");
        bind(loadstring, "luaL_loadstring");
        bind(close, "lua_close");
        bind(version, "lua_version");
        bind(pushvalue, "lua_pushvalue");
        bind(pcallk, "lua_pcallk");
        bind(tonumberx, "lua_tonumberx");
        bind(tolstring, "lua_tolstring");
        bind(settop, "lua_settop");
        if (!complete) error_ = "liblua5.4.so.0 lacks a function of the Lua 5.4 API";
    }

    std::string error_;
};

// One Lua 5.4 state with a program loaded once; run() calls the loaded chunk.
class LuaProgram {
public:
    explicit LuaProgram(const char* text) : lua_(Lua54::get()), error_(lua_.error()) {
        if (!error_.empty()) return;
        L_ = lua_.newstate();
        lua_.openlibs(L_);
        if (lua_.version(L_) != 504) error_ = "the loaded Lua is not 5.4";
        else if (lua_.loadstring(L_, text) != 0) error_ = lua_.tolstring(L_, -1, nullptr);
    }
    ~LuaProgram() {
        if (L_) lua_.close(L_);
    }
    LuaProgram(const LuaProgram&) = delete;
    LuaProgram& operator=(const LuaProgram&) = delete;

    const std::string& error() const { return error_; }
    double run() {
        lua_.pushvalue(L_, -1);
        if (lua_.pcallk(L_, 0, 1, 0, 0, nullptr) != 0) {
            error_ = lua_.tolstring(L_, -1, nullptr);
            lua_.settop(L_, -2);
            return NAN;
        }
        const double v = lua_.tonumberx(L_, -1, nullptr);
        lua_.settop(L_, -2);
        return v;
    }

private:
    const Lua54& lua_;
    Lua54::State* L_ = nullptr;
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
    // A budget no run reaches, even under callgrind: the steps are counted and the clock read as
    // in any call, without the run being cut short.
    rt::ScriptBudget::seconds = 1e9;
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
