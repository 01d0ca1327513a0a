// The script interpreter against PUC Lua 5.4 (Debian's liblua5.4) on the same small programs, each
// written as a programmer of its language writes it (in Lua, functions and variables are locals):
// a sum loop, recursive calls (a body returning a conditional expression, and one with an if and
// two returns), field reads and writes of an anonymous object at the top level, an array built and
// summed, calls of a two-argument function from a top-level loop, and the common shapes of field
// access (two fields updated by two others, a sprite's fields by name, a record two deep, a field
// added after the record was made, an array's records read in a loop, a map's keys walked and read
// at), and shapes written apart from those (a function called per pass updating an outer record, a
// closure updating a captured local, fields copied between records, a field set from another plus
// a constant, a map read and written at constant keys). The timed benchmarks parse (or load) each
// program once and run it once per iteration; the counted ones read, compile, run and free it as a
// mod's script is (see countedRuns). Both must give the same result. The engine links LuaJIT, whose symbols carry the same names as Lua 5.4's, so Lua 5.4 is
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
#include <iterator>
#include <memory>
#include <string>
#include <vector>
#include <type_traits>

#include "ModShapes.h"
#include "quorvex/hscript/Interp.h"
#include "quorvex/hscript/Parser.h"
#include "quorvex/rune/lib/Math.h"
#include "quorvex/rune/lib/Std.h"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#define CALLGRIND_DUMP_STATS_AT(label) (void)(label)
#endif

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
    // More shapes of per-frame code written apart from the ones above: a HUD text rebuilt from
    // numbers and texts, an idle bob from the math functions, a song's events dispatched by name
    // and steps dispatched by number with a switch, and arithmetic of a few common shapes.
    {"HudText200k",
     "var score = 0; var misses = 0; var combo = 0; var n = 0;\n"
     "for (i in 0...200000) {\n"
     "  score += 350; if (i % 7 == 0) misses++; combo = i % 50;\n"
     "  var text = 'Score: ' + score + ' | Misses: ' + misses + ' | Combo: ' + combo;\n"
     "  n += text.length;\n"
     "}\n"
     "n;",
     "local score, misses, combo, n = 0, 0, 0, 0\n"
     "for i = 0, 199999 do\n"
     "  score = score + 350; if i % 7 == 0 then misses = misses + 1 end; combo = i % 50\n"
     "  local text = 'Score: ' .. score .. ' | Misses: ' .. misses .. ' | Combo: ' .. combo\n"
     "  n = n + #text\n"
     "end\n"
     "return n",
     8450515.0},
    {"IdleBob200k",
     "var t = 0.0; var s = 0;\n"
     "for (i in 0...200000) {\n"
     "  t += 0.01;\n"
     "  var y = 100 + Math.sin(t * 2) * 10 + Math.cos(t) * 5;\n"
     "  s += Math.floor(y) + Std.int(y * 0.5);\n"
     "}\n"
     "s;",
     "local t, s = 0.0, 0\n"
     "for i = 0, 199999 do\n"
     "  t = t + 0.01\n"
     "  local y = 100 + math.sin(t * 2) * 10 + math.cos(t) * 5\n"
     "  s = s + math.floor(y) + math.floor(y * 0.5)\n"
     "end\n"
     "return s",
     29801977.0},
    {"SwitchText1M",
     "var events = ['Hey!', 'Play Animation', 'Camera Follow Pos', 'Change Character', 'Add Camera Zoom', 'Set GF Speed'];\n"
     "var hey = 0; var zoom = 0; var speed = 1; var other = 0;\n"
     "for (i in 0...1000000) {\n"
     "  var name = events[i % 6];\n"
     "  switch (name) {\n"
     "    case 'Hey!': hey++;\n"
     "    case 'Add Camera Zoom': zoom += 2;\n"
     "    case 'Set GF Speed': speed = i % 3 + 1;\n"
     "    case 'Play Animation', 'Change Character': other += 1;\n"
     "    default: other -= 1;\n"
     "  }\n"
     "}\n"
     "hey + zoom + speed + other;",
     "local events = {'Hey!', 'Play Animation', 'Camera Follow Pos', 'Change Character', 'Add Camera Zoom', 'Set GF Speed'}\n"
     "local hey, zoom, speed, other = 0, 0, 1, 0\n"
     "for i = 0, 999999 do\n"
     "  local name = events[i % 6 + 1]\n"
     "  if name == 'Hey!' then hey = hey + 1\n"
     "  elseif name == 'Add Camera Zoom' then zoom = zoom + 2\n"
     "  elseif name == 'Set GF Speed' then speed = i % 3 + 1\n"
     "  elseif name == 'Play Animation' or name == 'Change Character' then other = other + 1\n"
     "  else other = other - 1 end\n"
     "end\n"
     "return hey + zoom + speed + other",
     666669.0},
    {"SwitchInt1M",
     "var s = 0;\n"
     "for (i in 0...1000000) {\n"
     "  switch (i % 5) {\n"
     "    case 0: s += 1;\n"
     "    case 1: s += 3;\n"
     "    case 2, 3: s -= 1;\n"
     "    default: s += 2;\n"
     "  }\n"
     "}\n"
     "s;",
     "local s = 0\n"
     "for i = 0, 999999 do\n"
     "  local k = i % 5\n"
     "  if k == 0 then s = s + 1\n"
     "  elseif k == 1 then s = s + 3\n"
     "  elseif k == 2 or k == 3 then s = s - 1\n"
     "  else s = s + 2 end\n"
     "end\n"
     "return s",
     800000.0},
    // Values made per pass as mods make them: a record of a hit, a pair of coordinates, a map of
    // counts.
    {"RecordPerPass200k",
     "var s = 0.0;\n"
     "for (i in 0...200000) { var hit = {time: i * 0.5, lane: i % 4, hold: 0}; s += hit.time + hit.lane + hit.hold; }\n"
     "s;",
     "local s = 0.0\n"
     "for i = 0, 199999 do local hit = {time = i * 0.5, lane = i % 4, hold = 0}; s = s + hit.time + hit.lane + hit.hold end\n"
     "return s",
     10000250000.0},
    {"ArrayPerPass200k",
     "var s = 0;\n"
     "for (i in 0...200000) { var pos = [i % 100, i % 7]; s += pos[0] + pos[1]; }\n"
     "s;",
     "local s = 0\n"
     "for i = 0, 199999 do local pos = {i % 100, i % 7}; s = s + pos[1] + pos[2] end\n"
     "return s",
     10499994.0},
    {"MapPerPass200k",
     "var s = 0;\n"
     "for (i in 0...200000) { var m = ['x' => i % 100, 'y' => 2]; s += m['x'] + m['y']; }\n"
     "s;",
     "local s = 0\n"
     "for i = 0, 199999 do local m = {x = i % 100, y = 2}; s = s + m['x'] + m['y'] end\n"
     "return s",
     10300000.0},
    {"MulAdd1M",
     "var s = 0;\n"
     "for (i in 0...1000000) s = s + i * 3;\n"
     "s;",
     "local s = 0\n"
     "for i = 0, 999999 do s = s + i * 3 end\n"
     "return s",
     1499998500000.0},
    {"ModSum1M",
     "var s = 0;\n"
     "for (i in 0...1000000) s += i % 8;\n"
     "s;",
     "local s = 0\n"
     "for i = 0, 999999 do s = s + i % 8 end\n"
     "return s",
     3500000.0},
    {"AndSum1M",
     "var s = 0;\n"
     "for (i in 0...1000000) s += i & 7;\n"
     "s;",
     "local s = 0\n"
     "for i = 0, 999999 do s = s + (i & 7) end\n"
     "return s",
     3500000.0},
    {"MixedArithmetic1M",
     "var s = 1;\n"
     "for (i in 0...1000000) s = (s * 7 + i * 3 + (i >> 2 & 15)) % 100003;\n"
     "s;",
     "local s = 1\n"
     "for i = 0, 999999 do s = (s * 7 + i * 3 + (i >> 2 & 15)) % 100003 end\n"
     "return s",
     97705.0},
    // Shapes that programs of mod shapes written apart from the benchmark found slow: a try entered
    // on every pass that seldom throws (Lua's pcall of a closure), an iterator of the script's own,
    // a map's values and pairs walked, a function made and called on every pass, a local declared
    // on every pass, a map keyed by the texts a pass reads.
    {"TryPerPass20k",
     "var s = 0;\n"
     "for (i in 0...20000) { try { s += i & 7; } catch (e:Dynamic) { s = -1; } }\n"
     "s;",
     "local s = 0\n"
     "for i = 0, 19999 do local ok = pcall(function() s = s + (i & 7) end) if not ok then s = -1 end end\n"
     "return s",
     70000.0},
    {"ScriptIterator20k",
     "function countdown(k) { var c = k; return {hasNext: function() return c > 0, next: function() return c--}; }\n"
     "var s = 0;\n"
     "for (i in 0...20000) for (x in countdown(4)) s += x;\n"
     "s;",
     "local function countdown(k) local c = k return function() if c > 0 then local v = c c = c - 1 return v end end end\n"
     "local s = 0\n"
     "for i = 0, 19999 do for x in countdown(4) do s = s + x end end\n"
     "return s",
     200000.0},
    {"MapValues50k",
     "var m = ['hits' => 1, 'miss' => 2, 'combo' => 3];\n"
     "var s = 0;\n"
     "for (i in 0...50000) { for (v in m) s += v; for (kv in m.keyValueIterator()) s += kv.value; }\n"
     "s;",
     "local m = {hits = 1, miss = 2, combo = 3}\n"
     "local s = 0\n"
     "for i = 0, 49999 do for _, v in pairs(m) do s = s + v end for k, v in pairs(m) do s = s + v end end\n"
     "return s",
     600000.0},
    // The pairs and keys of a map of more texts than it remembers from its looks, listed on each pass.
    {"MapPairsOfSix20k",
     "var counts = ['Hey!' => 1, 'Play Animation' => 2, 'Camera Zoom' => 3, 'Set Speed' => 4, 'Flash' => 5, 'Change Character' => 6];\n"
     "var n = 0;\n"
     "for (i in 0...20000) { for (kv in counts.keyValueIterator()) n += kv.key.length + kv.value % 4; "
     "for (k in counts.keys()) if (counts[k] > 3) n += 1; }\n"
     "n;",
     "local counts = {['Hey!'] = 1, ['Play Animation'] = 2, ['Camera Zoom'] = 3, ['Set Speed'] = 4, Flash = 5, ['Change Character'] = 6}\n"
     "local n = 0\n"
     "for i = 0, 19999 do for k, v in pairs(counts) do n = n + #k + v % 4 end for k in pairs(counts) do if counts[k] > 3 then n = n + 1 end end end\n"
     "return n",
     1420000.0},
    {"ClosurePerPass100k",
     "var s = 0;\n"
     "for (i in 0...100000) { var f = x -> x * 3 + i % 5; s += f(i % 9); }\n"
     "s;",
     "local s = 0\n"
     "for i = 0, 99999 do local f = function(x) return x * 3 + i % 5 end s = s + f(i % 9) end\n"
     "return s",
     1399988.0},
    // A named local function made by every call of the function that declares it, its body never
    // naming it.
    {"LocalFunctionPerCall100k",
     "function bob(t) { function wave(x) return x * 4 + 1; return wave(t) + wave(t * 2); }\n"
     "var s = 0;\n"
     "for (i in 0...100000) s += bob(i % 7);\n"
     "s;",
     "local function bob(t) local function wave(x) return x * 4 + 1 end return wave(t) + wave(t * 2) end\n"
     "local s = 0\n"
     "for i = 0, 99999 do s = s + bob(i % 7) end\n"
     "return s",
     3799940.0},
    {"LocalPerPass100k",
     "var s = 0;\n"
     "for (i in 0...100000) { var t = i & 7; s += t; }\n"
     "s;",
     "local s = 0\n"
     "for i = 0, 99999 do local t = i & 7 s = s + t end\n"
     "return s",
     350000.0},
    // A function called per pass that sets a global after a call of the library's, as a
    // per-frame function keeps its state in a global.
    {"GlobalSetPerCall20k",
     "function onBeat(b) { var f = Math.floor(b * 0.5); lastBeat = b; return f; }\n"
     "var s = 0;\n"
     "for (i in 0...20000) s += onBeat(i) + (i & 3);\n"
     "s;",
     "local function onBeat(b) local f = math.floor(b * 0.5) lastBeat = b return f end\n"
     "local s = 0\n"
     "for i = 0, 19999 do s = s + onBeat(i) + (i & 3) end\n"
     "return s",
     100020000.0},
    // A function called per pass that updates two globals in place, a score and a combo.
    {"GlobalUpdatePerCall20k",
     "score = 0; combo = 0;\n"
     "function hit(k) { score += k * 2; combo++; return combo; }\n"
     "var s = 0;\n"
     "for (i in 0...20000) s += hit(i & 7);\n"
     "s + score;",
     "score = 0 combo = 0\n"
     "local function hit(k) score = score + k * 2; combo = combo + 1; return combo end\n"
     "local s = 0\n"
     "for i = 0, 19999 do s = s + hit(i & 7) end\n"
     "return s + score",
     200150000.0},
    {"MapTextKeys200k",
     "var names = ['Hey!', 'Flash', 'Zoom']; var counts = ['Hey!' => 0, 'Flash' => 0, 'Zoom' => 0];\n"
     "for (i in 0...200000) { var e = names[i % 3]; counts[e] = counts[e] + 1; }\n"
     "counts['Hey!'] + counts['Zoom'] * 2;",
     "local names = {'Hey!', 'Flash', 'Zoom'} local counts = {['Hey!'] = 0, Flash = 0, Zoom = 0}\n"
     "for i = 0, 199999 do local e = names[i % 3 + 1] counts[e] = counts[e] + 1 end\n"
     "return counts['Hey!'] + counts['Zoom'] * 2",
     199999.0},
};

// Programs too long to write out, made once: a dispatcher of a 200-branch `else if` chain, a label
// of a 199-term concatenation (Lua's parser takes a hundred terms a statement), made 5,000 times
// and 50 times, a function of 20 locals called on every pass, and a script of 150 functions each
// called once, whose cost is mostly its load.
struct MadeProgram {
    std::string name, hscript, lua;
    double expected;
};
const std::vector<MadeProgram>& madePrograms() {
    static const std::vector<MadeProgram> made = [] {
        std::vector<MadeProgram> out;
        MadeProgram chain{"ElseIfChain200", "function d(id) { ", "local function d(id) ", 1990000.0};
        for (int k = 0; k < 200; ++k) {
            chain.hscript += std::string(k ? "else if" : "if") + " (id == " + std::to_string(k) + ") return " + std::to_string(k) + "; ";
            chain.lua += std::string(k ? "elseif" : "if") + " id == " + std::to_string(k) + " then return " + std::to_string(k) + "\n";
        }
        chain.hscript += "else return -1; }\nvar s = 0;\nfor (i in 0...20000) s += d(i % 200);\ns;";
        chain.lua += "else return -1 end end\nlocal s = 0\nfor i = 0, 19999 do s = s + d(i % 200) end\nreturn s";
        out.push_back(std::move(chain));
        MadeProgram concat{"Concat199", "function label(a, b) return 'L'", "local function label(a, b) local t = 'L'", 995000.0};
        static const char* const parts[] = {"a", "':'", "b", "'/'"};
        for (int k = 1; k < 199; ++k) {
            concat.hscript += std::string(" + ") + parts[k % 4];
            concat.lua += std::string(k % 100 == 0 ? "\nt = t .. " : " .. ") + parts[k % 4];
        }
        // The same label made 50 times: mostly its compile, where its sums make no arithmetic of numbers.
        MadeProgram fewConcats{"Concat199Few", concat.hscript, concat.lua, 9950.0};
        concat.hscript += ";\nvar n = 0;\nfor (i in 0...5000) n += label(i % 10, 7).length;\nn;";
        concat.lua += "\nreturn t end\nlocal n = 0\nfor i = 0, 4999 do n = n + #label(i % 10, 7) end\nreturn n";
        out.push_back(std::move(concat));
        fewConcats.hscript += ";\nvar n = 0;\nfor (i in 0...50) n += label(i % 10, 7).length;\nn;";
        fewConcats.lua += "\nreturn t end\nlocal n = 0\nfor i = 0, 49 do n = n + #label(i % 10, 7) end\nreturn n";
        out.push_back(std::move(fewConcats));
        // A function of more locals than a call's frame holds in itself, called on every pass.
        MadeProgram wide{"WideCall20k", "function wide(k) { ", "local function wide(k) ", 499994.0};
        for (int k = 0; k < 20; ++k) {
            wide.hscript += "var a" + std::to_string(k) + " = k + " + std::to_string(k) + "; ";
            wide.lua += "local a" + std::to_string(k) + " = k + " + std::to_string(k) + " ";
        }
        wide.hscript += "return a0 + a19; }\nvar s = 0;\nfor (i in 0...20000) s += wide(i % 7);\ns;";
        wide.lua += "return a0 + a19 end\nlocal s = 0\nfor i = 0, 19999 do s = s + wide(i % 7) end\nreturn s";
        out.push_back(std::move(wide));
        MadeProgram load{"ScriptLoad150", "", "", 0.0};
        std::string calls = "var s = 0;\n", luaCalls = "local s = 0\n";
        for (int k = 0; k < 150; ++k) {
            const std::string f = "f" + std::to_string(k), x = std::to_string(k % 7 + 1);
            load.hscript += "function " + f + "(x) { var y = x * " + std::to_string(k) + " + 1; if (y % 3 == 0) return y; else if (y % 3 == 1) "
                            "return y - 1; return -y; }\n";
            load.lua += "local function " + f + "(x) local y = x * " + std::to_string(k) + " + 1 if y % 3 == 0 then return y elseif y % 3 == 1 "
                        "then return y - 1 end return -y end\n";
            calls += "s += " + f + "(" + x + ");\n";
            luaCalls += "s = s + " + f + "(" + x + ")\n";
            const int y = (k % 7 + 1) * k + 1;
            load.expected += y % 3 == 0 ? y : y % 3 == 1 ? y - 1 : -y;
        }
        load.hscript += calls + "s;";
        load.lua += luaCalls + "return s";
        out.push_back(std::move(load));
        return out;
    }();
    return made;
}

// What running any program costs on each side, which the counts subtract.
const Program kEmpty = {"(empty)", "0;", "return 0", 0.0};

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
    int (*gc)(State*, int, ...) = nullptr;
    static constexpr int kCollect = 2;  // LUA_GCCOLLECT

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
        bind(gc, "lua_gc");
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
        return called();
    }
    // The program loaded again from its text, run, and collected with all it left.
    double loadAndRun(const char* text) {
        if (lua_.loadstring(L_, text) != 0) {
            error_ = lua_.tolstring(L_, -1, nullptr);
            lua_.settop(L_, -2);
            return NAN;
        }
        const double v = called();
        lua_.gc(L_, Lua54::kCollect, 0);
        return v;
    }

private:
    // The chunk on top of the stack called, its number taken.
    double called() {
        if (lua_.pcallk(L_, 0, 1, 0, 0, nullptr) != 0) {
            error_ = lua_.tolstring(L_, -1, nullptr);
            lua_.settop(L_, -2);
            return NAN;
        }
        const double v = lua_.tonumberx(L_, -1, nullptr);
        lua_.settop(L_, -2);
        return v;
    }

    const Lua54& lua_;
    Lua54::State* L_ = nullptr;
    std::string error_;
};

// An interpreter with the library classes scripts receive from the front end.
rt::Ref<Interp> interpreter() {
    auto in = rt::make<Interp>();
    in->setVar("Math", rt::Value(quorvex::rune::lib::Math::staticClass()));
    in->setVar("Std", rt::Value(quorvex::rune::lib::Std::staticClass()));
    return in;
}

rt::Ref<Parser> parser() {
    auto p = rt::make<Parser>();
    p->allowTypes = p->allowMetadata = p->allowJSON = true;
    return p;
}

ExprRef parsed(const char* text) { return parser()->parseString(text); }

// The program read from its text by the script's parser, run (compiled as it first runs) and
// freed, as a mod's script is loaded, run and let go of.
rt::Value loadAndRun(Parser& parser, Interp& in, const char* text) {
    parser.line = 1;
    const ExprRef tree = parser.parseString(text);
    return in.execute(tree.get());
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
    const rt::Ref<Interp> in = interpreter();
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

// One load and run of each side counted under callgrind (hscript_vs_lua_count.sh runs it there,
// with collection off until a run begins): the text read and compiled, run, and all it made freed
// (Lua's chunk and garbage collected at once; HScript's tree and its compiled forms freed as the
// last reference goes). Each run is one dump of its own, labelled "<side> <label>", after a first
// run of each side that makes what later runs reuse. Outside callgrind the requests do nothing.
// True when both gave `expected`, else false with an explanation in `problem`.
bool countedRuns(LuaProgram& lua, const char* luaText, Parser& parser, Interp& in, const char* hscriptText, const std::string& label,
                 double expected, std::string& problem) {
    lua.loadAndRun(luaText);
    loadAndRun(parser, in, hscriptText);
    const std::string luaLabel = "lua " + label, hscriptLabel = "hscript " + label;
    CALLGRIND_TOGGLE_COLLECT;
    const double l = lua.loadAndRun(luaText);
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_DUMP_STATS_AT(luaLabel.c_str());
    CALLGRIND_TOGGLE_COLLECT;
    const double h = loadAndRun(parser, in, hscriptText).toFloat();
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_DUMP_STATS_AT(hscriptLabel.c_str());
    if (l == expected && h == expected) return true;
    problem = label + ": Lua gave " + std::to_string(l) + ", HScript " + std::to_string(h) + ", not " + std::to_string(expected) + " " +
              lua.error();
    return false;
}

void Instructions(benchmark::State& state, const Program* p) {
    LuaProgram lua(p->lua);
    if (!lua.error().empty()) return state.SkipWithError(lua.error().c_str());
    const rt::Ref<Parser> reader = parser();
    const rt::Ref<Interp> in = interpreter();
    rt::ScriptBudget::seconds = 1e9;
    std::string problem;
    for (auto _ : state)
        if (!countedRuns(lua, p->lua, *reader, *in, p->hscript, p->name, p->expected, problem)) return state.SkipWithError(problem.c_str());
}

// The programs of mod shapes written apart from the benchmark (tests/hscript/ModShapes.h), by seed:
// sixty of the first grammar, sixty of the broad one, and sixty more of the broad one from seeds
// kept apart, on which no change was measured before it was made; sixty of the broad one from
// fresh seeds, first counted after the changes made on the others, to be counted and not tuned on;
// and sixty more of the broad one from seeds no family had used, added once the fresh ones had been
// profiled, to be counted untouched; and sixty more again, from seeds no family had used either,
// added once the unseen ones had been profiled, likewise counted untouched.
constexpr uint32_t kShapeSeeds = 60;
struct ShapesFamily {
    const char* name;
    std::string label;
    hscript_test::Grammar grammar;
    uint32_t firstSeed;
};
const ShapesFamily kShapeFamilies[] = {
    {"ModShapes", "shapes-", hscript_test::Grammar::Mod, 1},
    {"BroadShapes", "broad-", hscript_test::Grammar::Broad, 1},
    {"KeptApartShapes", "apart-", hscript_test::Grammar::Broad, 1001},
    {"FreshShapes", "fresh-", hscript_test::Grammar::Broad, 3001},
    {"UnseenShapes", "unseen-", hscript_test::Grammar::Broad, 5001},
    {"LaterShapes", "later-", hscript_test::Grammar::Broad, 7001},
};

// An interpreter that is not a plain one, which the tree walk runs: the reference the register
// machine's results are compared with.
class TreeWalk final : public Interp {};

// The number a program of mod shapes gives on the tree walk, on the register machine and in Lua,
// which must be one; else an explanation in `problem`.
struct ShapesRun {
    explicit ShapesRun(uint32_t seed, hscript_test::Grammar grammar = hscript_test::Grammar::Mod)
        : program(hscript_test::modShapesProgram(seed, grammar)), lua(program.lua.c_str()), tree(parsed(program.hscript.c_str())),
          in(interpreter()) {
        rt::ScriptBudget::seconds = 1e9;
        if (!lua.error().empty()) {
            problem = lua.error();
            return;
        }
        const rt::Ref<Interp> walk = rt::make<TreeWalk>();
        walk->setVar("Math", in->variables->get("Math"));
        walk->setVar("Std", in->variables->get("Std"));
        expected = walk->execute(tree.get()).toFloat();
        const double l = lua.run();
        const double h = in->execute(tree.get()).toFloat();
        if (l != expected || h != expected)
            problem = "seed " + std::to_string(seed) + ": the tree walk gave " + std::to_string(expected) + ", the machine " +
                      std::to_string(h) + ", Lua " + std::to_string(l) + " " + lua.error();
    }
    hscript_test::ModProgram program;
    LuaProgram lua;
    ExprRef tree;
    rt::Ref<Interp> in;
    double expected = 0;
    std::string problem;
};

// The instructions of one load and run of a program of mod shapes on each side, as Instructions
// counts them.
void InstructionsOfShapes(benchmark::State& state, const ShapesFamily* family, uint32_t seed) {
    ShapesRun run(seed, family->grammar);
    if (!run.problem.empty()) return state.SkipWithError(run.problem.c_str());
    const rt::Ref<Parser> reader = parser();
    std::string problem;
    for (auto _ : state)
        if (!countedRuns(run.lua, run.program.lua.c_str(), *reader, *run.in, run.program.hscript.c_str(), family->label + std::to_string(seed),
                         run.expected, problem))
            return state.SkipWithError(problem.c_str());
}

// All the programs of mod shapes, timed on each side: the sum of each side's best runs.
void ModShapes(benchmark::State& state) {
    std::vector<std::unique_ptr<ShapesRun>> runs;
    for (uint32_t seed = 1; seed <= kShapeSeeds; ++seed) {
        runs.push_back(std::make_unique<ShapesRun>(seed));
        if (!runs.back()->problem.empty()) return state.SkipWithError(runs.back()->problem.c_str());
    }
    std::vector<double> luaBest(runs.size(), INFINITY), hscriptBest(runs.size(), INFINITY);
    for (auto _ : state) {
        for (size_t i = 0; i < runs.size(); ++i) {
            state.PauseTiming();
            const auto l = Clock::now();
            runs[i]->lua.run();
            luaBest[i] = std::min(luaBest[i], msSince(l));
            state.ResumeTiming();
            const auto t = Clock::now();
            runs[i]->in->execute(runs[i]->tree.get());
            hscriptBest[i] = std::min(hscriptBest[i], msSince(t));
        }
    }
    double luaMs = 0, hscriptMs = 0;
    for (size_t i = 0; i < runs.size(); ++i) {
        luaMs += luaBest[i];
        hscriptMs += hscriptBest[i];
    }
    state.counters["lua_ms"] = luaMs;
    state.counters["hscript_ms"] = hscriptMs;
    state.counters["ratio"] = hscriptMs / luaMs;
}

[[maybe_unused]] const bool registered = [] {
    static std::vector<Program> programs(std::begin(kPrograms), std::end(kPrograms));
    for (const MadeProgram& m : madePrograms()) programs.push_back({m.name.c_str(), m.hscript.c_str(), m.lua.c_str(), m.expected});
    for (const Program& p : programs) {
        benchmark::RegisterBenchmark((std::string("Lua/") + p.name).c_str(), Lua, &p)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("HScript/") + p.name).c_str(), HScript, &p)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(0.5);
        benchmark::RegisterBenchmark((std::string("Instructions/") + p.name).c_str(), Instructions, &p)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    }
    benchmark::RegisterBenchmark("HScript/ModShapes", ModShapes)->Unit(benchmark::kMillisecond)->MinTime(0.5);
    for (const ShapesFamily& family : kShapeFamilies)
        for (uint32_t seed = family.firstSeed; seed < family.firstSeed + kShapeSeeds; ++seed)
            benchmark::RegisterBenchmark((std::string("Instructions/") + family.name + std::to_string(seed)).c_str(), InstructionsOfShapes,
                                         &family, seed)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1);
    benchmark::RegisterBenchmark("Instructions/(empty)", Instructions, &kEmpty)->Iterations(1);
    return true;
}();

}  // namespace
