// Operations whose operands are no leaves (their operator looked at in the table before the
// operands run) leave what the tree walk leaves while the table changes under them: from native
// code between passes, inside a called function or the body of the running one, in a getter, a
// setter or a text form, in a loop's condition, from a catch of this frame or of a caller's, and
// before a function's body begins. The table is set back too, so that the run finds its own
// entries again.
#include "MachineHost.h"

namespace hscript_test {
namespace {

INSTANTIATE_TEST_SUITE_P(TableChangedUnderChecks, SameValueWithTheHost, testing::Values(
    "var set = self.binops.set; var get = self.binops.get; function f(n) return n * 2; var r = []; var t = 0; "
    "for (i in 0...7) { r.push(f(i) + f(1)); var s = 1; s += f(i); r.push(s); t = f(i) - 1; r.push(t); "
    "r.push(f(i) > 2 && f(1) < 9); r.push(f(i) < 2 || f(1) > 9); r.push(f(null) ?? f(i)); "
    "if (i == 1) hostCall(set, '+', get('*')); if (i == 2) hostCall(set, '+=', get('-=')); "
    "if (i == 3) hostCall(set, '=', get('+=')); if (i == 4) hostCall(set, '&&', get('||')); "
    "if (i == 5) hostCall(self.initOps); } r",
    "function g(n) { if (n == 2) self.binops.set('+', self.binops.get('-')); if (n == 4) self.initOps(); return n; } "
    "var r = []; for (i in 0...6) { r.push(g(i) + g(1)); r.push(g(1) + g(i)); } r",
    "function h2(n) return n; function h(n) { var a = h2(n) + 1; self.binops.set('+', self.binops.get('*')); "
    "var b = h2(n) + 3; self.initOps(); var c = h2(n) + 3; return [a, b, c]; } var r = [h(2), h(5), h2(2) + h2(5)]; r",
    "var p = peeked(function() { self.binops.set('+', self.binops.get('*')); return 3; }); function f(n) return n; "
    "var r = []; for (i in 0...3) { r.push(f(i) + f(2)); r.push(p.v); r.push(f(i) + f(2)); self.initOps(); } r",
    "var w = watched(function(v) self.binops.set('+', self.binops.get('-'))); function f(n) return n; var r = []; "
    "for (i in 0...3) { r.push(f(i) + f(5)); w.v = i; r.push(f(i) + f(5)); self.initOps(); } r",
    "var k = spoken(function() { self.binops.set('+=', self.binops.get('*=')); return 'z'; }); function f(n) return n; "
    "var r = []; var s = 1; for (i in 0...3) { s += f(i) + 2; r.push(s); r.push('' + k); s += f(i) + 2; r.push(s); "
    "self.initOps(); } r",
    "var i = 0; var r = []; function f(n) return n; while (f(i) + 0 < 6) { r.push(f(i) * f(2)); "
    "if (i == 2) self.binops.set('*', self.binops.get('+')); if (i == 4) self.initOps(); i++; } r",
    "function f(n) return n; var r = []; for (i in 0...4) { try { if (i % 2 == 1) throw i; r.push(f(i) + 1); } "
    "catch (e:Dynamic) { self.binops.set('+', self.binops.get('-')); r.push(f(e) + 10); self.initOps(); r.push(f(e) + 10); } } r",
    "function t(n) { if (n > 1) throw n; return n; } function f(n) return n; var r = []; "
    "for (i in 0...5) { try { r.push(t(i) + f(1)); } catch (e:Dynamic) { if (e == 2) self.binops.set('+', self.binops.get('*')); "
    "if (e == 4) self.initOps(); r.push(f(e) + f(3)); } } r",
    "function g(n) return n; function f(n) { var a = g(n) + g(2) * g(3); return [a, g(n) - g(1)]; } var r = [f(2)]; "
    "self.binops.set('*', self.binops.get('+')); r.push(f(2)); self.binops.set('-', self.binops.get('/')); r.push(f(2)); "
    "self.initOps(); r.push(f(2)); r",
    "function g(n) { if (n == 3) self.binops.set('+', self.binops.get('*')); return n; } "
    "function f(n) { var s = 0; for (i in 0...n) s = s + g(i) + 1; return s; } var r = [f(5)]; self.initOps(); r.push(f(5)); r"));

// A caller goes on after a call in the form of its code it called from while the call ran only
// machine steps: the table replaced or set back inside a callee (by itself, by native code it
// calls, in a getter, a setter or a text form), in a recursive call, or in the caller between two
// calls of the same body.
INSTANTIATE_TEST_SUITE_P(TableChangedAcrossCalls, SameValueWithTheHost, testing::Values(
    "function g(n) return n; function f(n, k) { if (k == 1) self.binops.set('+', self.binops.get('*')); "
    "if (k == 2) self.initOps(); return g(n) + g(2); } var r = []; for (i in 0...4) { r.push(f(i, 0) + g(3)); "
    "r.push(f(i, 1)); r.push(g(i) + g(3)); r.push(f(i, 0) + g(1)); r.push(f(i, 2) + g(3)); r.push(g(i) + g(3)); } r",
    "function fib(n) { if (n == 4) self.binops.set('+', self.binops.get('-')); if (n == 2) self.initOps(); "
    "return n < 2 ? n : fib(n - 1) + fib(n - 2); } var r = [fib(7)]; self.initOps(); r.push(fib(6)); "
    "self.binops.set('+', self.binops.get('*')); r.push(fib(5)); self.initOps(); r.push(fib(5)); r",
    "function d(n, k) { if (n == k) self.binops.set('*', self.binops.get('+')); "
    "var v = n == 0 ? 1 : d(n - 1, k) * d(0, -1) * 3; if (n == k + 2) self.initOps(); return v; } "
    "var r = []; for (k in 0...4) { r.push(d(5, k)); self.initOps(); } r",
    "var set = self.binops.set; var get = self.binops.get; function w(op) set('+', get(op)); function q(n) return n; "
    "function f(n, k) { if (n == k) hostCall(w, '*'); if (n == k + 2) hostCall(w, '+'); "
    "return n == 0 ? 1 : f(n - 1, k) + q(n) + 1; } var r = []; for (k in -1...4) { r.push(f(5, k) + q(1)); r.push(q(2) + q(3)); "
    "self.initOps(); } r",
    "var p = peeked(function() { self.binops.set('+', self.binops.get('*')); return 3; }); "
    "var w = watched(function(v) self.initOps()); var t = spoken(function() { self.binops.set('+', self.binops.get('-')); return 'x'; }); "
    "var r = []; function q(n) return n; function f(n, k) { if (n == 0) return 1; if (n == k) r.push(p.v); "
    "if (n == k + 1) w.v = n; if (n == k + 2) r.push('' + t); return f(n - 1, k) + q(n) - q(1); } "
    "for (k in 0...4) { r.push(f(5, k) + q(2)); r.push(q(k) - q(2) + q(1)); self.initOps(); } r"));

// Globals set between the table's changes (by a callee, by a named function declared on every
// pass, in a getter, in native code that also changes the table, and by the pass itself) leave what
// the run found of the operators, and a change of the table after them is still seen.
INSTANTIATE_TEST_SUITE_P(TableChangedAmongGlobalSets, SameValueWithTheHost, testing::Values(
    "var set = self.binops.set; var get = self.binops.get; function f(n) { seen = n; return n * 2; } var r = []; "
    "for (i in 0...7) { r.push(f(i) + f(1) + seen); r.push(f(i) - 1 < 5); if (i == 2) hostCall(set, '+', get('*')); "
    "if (i == 3) hostCall(set, '<', get('>')); if (i == 5) hostCall(self.initOps); } r",
    "function f(n) { total = n; return n - 1; } var r = []; for (i in 0...6) { function h(x) return x + 1; r.push(f(i) + h(i)); "
    "if (i == 1) self.binops.set('+', self.binops.get('-')); total = i; r.push(total + 2); if (i == 3) self.initOps(); } r",
    "var p = peeked(function() { seen = 3; return 3; }); function f(n) return n; var r = []; for (i in 0...4) { "
    "r.push(f(i) + p.v); if (i == 1) self.binops.set('+', self.binops.get('*')); r.push(f(i) + p.v); if (i == 2) self.initOps(); } r",
    "var set = self.binops.set; var get = self.binops.get; function w(k) { count = k; if (k == 2) set('-', get('+')); "
    "if (k == 4) self.initOps(); count = k + 1; return k; } function q(n) return n; var r = []; for (i in 0...6) { "
    "r.push(hostCall(w, i) - q(1)); r.push(q(i) - q(2) + count); } r"));

// Operations of leaves, stores, compound updates and updates of fields and elements check their
// operators themselves, which the code run while the operators hold passes over: the table
// replaced and set back under them from
// native code between passes, in a text form the operation itself runs, inside a callee or deep in
// a recursion, in a callee's caller between calls, before the run and in a catch.
INSTANTIATE_TEST_SUITE_P(TableChangedUnderStepsOfLeaves, SameValueWithTheHost, testing::Values(
    "var set = self.binops.set; var get = self.binops.get; var o = {x: 0}; var r = []; var s = 0; var t = 1; "
    "for (i in 0...8) { s = s + i; r.push(s); s += 2; r.push(s); t = t * 2; r.push(t); r.push(i < 4); r.push(i - 1); "
    "o.x = i; r.push(o.x); r.push(s - t); if (i == 1) hostCall(set, '+', get('*')); if (i == 2) hostCall(set, '+=', get('-=')); "
    "if (i == 3) hostCall(set, '=', get('+=')); if (i == 4) hostCall(set, '<', get('>')); if (i == 5) hostCall(set, '-', get('+')); "
    "if (i == 6) hostCall(self.initOps); } r",
    "var k = spoken(function() { self.binops.set('+', self.binops.get('*')); return 'z'; }); var r = []; var s = 3; "
    "for (i in 0...3) { r.push(s + 2); r.push(s + k); r.push(s + 2); r.push(i + s); self.initOps(); } r",
    "function f(a, b) { var c = a + b; c += a; var d = c * b; return d - a < 9 ? d : c; } var r = []; "
    "for (i in 0...5) { r.push(f(i, 2)); if (i == 1) self.binops.set('+', self.binops.get('-')); "
    "if (i == 2) self.binops.set('*', self.binops.get('+')); if (i == 3) self.initOps(); } r",
    "function fib(n) { if (n == 6) self.binops.set('<', self.binops.get('<=')); if (n == 5) self.binops.set('-', self.binops.get('%')); "
    "if (n == 2) self.initOps(); return n < 2 ? n : fib(n - 1) + fib(n - 2); } var r = [fib(8)]; self.initOps(); r.push(fib(8)); r",
    "self.binops.set('-', self.binops.get('+')); function f(n) return n - 1; var r = [f(1), 5 - 2]; self.initOps(); "
    "r.push(f(1)); r",
    "function f(n) { if (n == 2) throw n; return n - 1; } var r = []; for (i in 0...4) { try { r.push(f(i) + 1); } "
    "catch (e:Dynamic) { self.binops.set('+', self.binops.get('*')); r.push(e + 10); } r.push(i + 1); } self.initOps(); r",
    "var set = self.binops.set; var get = self.binops.get; var o = {x: 1}; var a = [1, 2]; var r = []; "
    "function f(k) { o.x = o.x + k; o.x *= 2; a[0] = a[0] - k; a[1] += k; return o.x; } for (i in 0...7) { r.push(f(i)); "
    "r.push(a[0]); r.push(a[1]); if (i == 1) hostCall(set, '+', get('-')); if (i == 2) hostCall(set, '=', get('+=')); "
    "if (i == 3) hostCall(set, '*=', get('+=')); if (i == 4) hostCall(set, '-', get('*')); if (i == 5) hostCall(self.initOps); } r"));

}  // namespace
}  // namespace hscript_test
