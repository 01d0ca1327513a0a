// Function values made in every pass or call leave what the tree walk leaves, whatever their
// literal: anonymous or named (a local that sees itself, or a global at the top level), with no,
// repeated or optional parameters, called with fewer or more arguments than it names, compared with
// each other, turned into text, kept past the pass that made them or dropped in any order, and made
// again after the global or local of their name was rebound.
#include "MachineHost.h"

namespace hscript_test {
namespace {

INSTANTIATE_TEST_SUITE_P(FunctionsMadeInPasses, SameValueAsTheTreeWalk, testing::Values(
    "var fs = []; for (i in 0...3) fs.push(function() return i * 10); "
    "[fs[0] == fs[1], fs[1] == fs[1], fs[0](), fs[2](), fs.length]",
    "var r = []; for (i in 0...3) { var h = function(a, ?b, ?c) return '' + a + b + c; "
    "r.push(h(i)); r.push(h(i, 1)); r.push(h(i, 1, 2)); } r",
    "var r = []; for (i in 0...3) { var g = function(x, x) return x * 2; r.push(g(i, i + 1)); } r",
    "function outer(n) { function down(k) return k < 1 ? 0 : k + down(k - 1); return down(n) + down(1); } "
    "var s = 0; for (i in 0...6) s += outer(i); s",
    "var r = []; for (i in 0...3) { function g() return i; r.push(g()); r.push(g == g); } r.push(g()); r",
    "function foo() return 1; var r = []; for (i in 0...2) { function bar(x) return x; r.push('' + bar); "
    "r.push('' + foo); r.push('' + function(y) return y); } r",
    "var keep = []; for (i in 0...8) { var f = function(?d) return i + (d == null ? 0 : d); if (i % 3 != 1) keep.push(f); } "
    "keep.shift(); keep.pop(); keep.splice(1, 1); var r = []; for (f in keep) r.push(f(100)); r",
    "function step(x) return x + 1; var r = []; for (i in 0...4) { var f = function(v) return step(v) * 2; r.push(f(i)); "
    "if (i == 1) step = function(x) return x - 1; } r",
    "function counter() { var c = 0; function add(d) { c += d; return c; } return add; } var s = 0; "
    "for (i in 0...4) { var t = counter(); t(i); s += t(1); } s"));

INSTANTIATE_TEST_SUITE_P(FunctionsMadeInPassesFailing, SameAsTheTreeWalk, testing::Values(
    "var r = [];\nfor (i in 0...3) {\n  var f = function(a, b) return a + b;\n  r.push(f(i, 1));\n  if (i == 1) f(i);\n}",
    "var r = [];\nfor (i in 0...3) {\n  function g(a) return a;\n  r.push(g(i, i, i));\n}"));

// What a function made in a pass or call sees of its locals by name: made before its frame
// declared anything, as the first thing its body does (a named one that sees itself), after the
// frame's names were declared, hidden and given back, or after the locals were set by name; the
// records it sees are the frame's own, written through by name on either side.
INSTANTIATE_TEST_SUITE_P(CapturedLocalsByName, SameValueWithTheHost, testing::Values(
    "function mk(a, b) { var f = function() return [for (k in self.locals.keys()) k]; return [f(), a + b]; } "
    "var r = []; for (i in 0...3) r.push(mk(i, 1)); r",
    "function mk(a) { function g(d) { self.locals.get('a').r = a + d; return [for (k in self.locals.keys()) k]; } "
    "var keys = g(10); return [keys, a, g == g]; } var r = [mk(1), mk(2)]; r",
    "var r = []; for (i in 0...3) { var t = i; { var t = i * 2; var u = t; } var f = function() { t += 100; "
    "return [for (k in self.locals.keys()) k]; }; r.push(f()); r.push(t); } r",
    "function mk(a) { var b = a * 2; self.locals = ['z' => self.locals.get('b')]; var f = function() "
    "return [for (k in self.locals.keys()) k]; var keys = f(); return [keys, z]; } var r = [mk(1), mk(4)]; r",
    "function mk(n) { var fs = []; for (i in 0...n) { var v = i; fs.push(function() { self.locals.get('v').r += 1; return v; }); } "
    "return [for (f in fs) f()].concat([for (f in fs) f()]); } mk(3)",
    "var x = 1; function mk() { var y = x + 1; var g = hostCall(function() return function() return [x, y, "
    "[for (k in self.locals.keys()) k]]); return g(); } var r = [mk(), mk()]; r"));

}  // namespace
}  // namespace hscript_test
