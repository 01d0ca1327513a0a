// Conditions of `&&`, `||` and `!`, which the machine runs as branches between their operands' own
// branches with no truth value made, and comparisons of values that compare without running code,
// which branch in their step, leave what the tree walk leaves: in every kind of condition, over
// every kind of operand, with right sides that have effects or fail, and where native code
// replaces the operators or changes what the operands read.
#include "MachineHost.h"

namespace hscript_test {

namespace {

// Chains nested every way in if, while, do, a for body, ?:, a returned ?:, a switch guard and a
// comprehension's if, over comparisons of Ints, Floats, NaN, null, texts, fields and elements, and
// over truth values read from locals (true, false, 1, 1.0, 2, null, a text).
INSTANTIATE_TEST_SUITE_P(ChainsOfEveryOperand, SameValueAsTheTreeWalk, testing::Values(
    "var vs = [true, false, 1, 1.0, 2, 0, null, 'a', 0 / 0]; var r = []; for (a in vs) for (b in vs) { var k = 0; "
    "if (a && b) k |= 1; if (a || b) k |= 2; if (!a) k |= 4; if (!(a && b)) k |= 8; if (!a || !b) k |= 16; "
    "if (a && !b || !a && b) k |= 32; if ((a || b) && !(a && b)) k |= 64; k |= a && (b || a) ? 128 : 0; "
    "if (!!a) k |= 256; r.push(k); } r",
    "var xs = [3, -3, 0, 2.5, 0 / 0, null, 'b']; var r = []; for (x in xs) for (y in xs) { var k = 0; "
    "if (x % 3 == 0 && y > 2) k |= 1; if (x < y || x == null) k |= 2; if (x != null && y != null && x >= y) k |= 4; "
    "if (x == '' || y == 'b' || x + 1 > 3) k |= 8; if (!(x <= y) && (x != x || y == y)) k |= 16; r.push(k); } r",
    "var a = [5, 1, 9, 3]; var o = {x: -2, s: ''}; var m = 4; var r = []; for (i in 0...5) { "
    "if (a[i] > m && o.x < 0) r.push(i); if (a[i] == null || o.s == '') r.push(-i); if (!(a[i] < m) || o.x > i) r.push(10 + i); } r",
    "var n = 0; var k = 0; var done = false; while (k < 10 || !done) { k++; if (k > 12) done = true; n += k; } "
    "var j = 0; do { j += 3; } while (j < 20 && j % 7 != 0 || j == 21); var r = [n, k, j]; "
    "for (i in 0...12) if (i % 2 == 0 && (i % 3 == 0 || i > 9)) r.push(i); "
    "r.push([for (i in 0...12) if (i < 3 || i > 8 && i != 10) i]); r",
    "function pick(a, b) return a > 0 && b > 0 ? a + b : a < 0 || b < 0 ? -1 : 0; "
    "function both(a, b) { if (a && b) return 'both'; return a || b ? 'one' : 'none'; } "
    "var r = [pick(1, 2), pick(-1, 2), pick(0, 0), pick(1, 0), both(true, true), both(false, true), both(false, false)]; r",
    "var r = []; for (i in 0...8) switch (i % 4) { case 0 if (i > 3 && i < 6): r.push('a' + i); case 1 if (i < 2 || i > 6): "
    "r.push('b' + i); case 2 if (!(i == 2)): r.push('c' + i); default: r.push(i); } r",
    "var r = []; var s = 'ab'; for (t in ['a', 'ab', '', null]) { if (t == '' || t == null) r.push(0); "
    "if (t != null && t + 'c' == s + 'c') r.push(1); if (t != null && !(t < s)) r.push(2); } r"));

// Right sides that have effects or fail, left sides that fail, assignments inside a chain: what ran
// and where the failure is placed, inside a try and as the script ends.
INSTANTIATE_TEST_SUITE_P(ChainsWithEffects, SameValueAsTheTreeWalk, testing::Values(
    "var calls = 0; function t(v) { calls++; return v; } var r = []; for (i in 0...4) { "
    "if (t(i > 1) && t(i < 3)) r.push(i); if (t(i == 0) || t(i == 3)) r.push(-i); while (t(false) && t(true)) {} } "
    "r.push(calls); r",
    "var x = 0; var r = []; for (i in 0...5) { if ((x = i * 2) > 4 && (x += 1) > 7) r.push(x); if (i > 2 || (x = -1) < 0) r.push(x); } r",
    "var r = []; var o = null; for (i in 0...4) { try { if (i > 1 && o.n > 0) r.push(i); if (i == 3 || o.m) r.push(-i); } "
    "catch (e:Dynamic) { r.push('caught' + i); } } r",
    "var r = []; try { if (missing && true) r.push(1); } catch (e:Dynamic) r.push('left'); "
    "try { while (r.length < 5 || missing) r.push(r.length); } catch (e:Dynamic) r.push('right'); r"));
INSTANTIATE_TEST_SUITE_P(ChainsFailing, SameAsTheTreeWalk, testing::Values(
    "var o = null;\nvar i = 2;\nif (i > 1 &&\n o.n > 0) i++;",
    "var o = {n: 1};\nif (o.n == 1 ||\n o.m.k) 1;\nif (!(o.n == 2) && o.m.k) 2;",
    "var i = 0;\nwhile (i < 3 || i.nope()) i++;",
    "var a = [1];\ndo a.push(2) while (a.length < 3 && a[5].x);"));

// Native code replacing `&&`, `||` and the comparisons between passes and from inside the left
// operand, giving them back; locals read in a chain set by name to other kinds; a field's kind
// changed from native code; a chain in a callee while its caller changes the table.
INSTANTIATE_TEST_SUITE_P(ChainsWithTheHost, SameValueWithTheHost, testing::Values(
    "var r = []; for (i in 0...7) { if (i == 1) self.binops.set('&&', self.binops.get('||')); "
    "if (i == 2) self.binops.set('||', function(a, b) return 'or' + a + b); if (i == 3) self.initOps(); "
    "if (i == 4) self.binops.set('<', self.binops.get('>')); if (i == 5) self.initOps(); "
    "if (i < 3 && i > 0) r.push('a' + i); if (i == 0 || i < 2) r.push('o' + i); r.push(!(i > 2) && i != 1 ? 1 : 0); } r",
    "var r = []; function swap() { self.binops.set('&&', self.binops.get('||')); return true; } "
    "for (i in 0...3) { if (i == 1 && swap() && false) r.push('x'); if (false && true) r.push('y' + i); } r",
    "var r = []; var flag = true; var n = 2; for (i in 0...6) { if (i == 1) self.locals.get('flag').r = 1; "
    "if (i == 2) self.locals.get('flag').r = 1.5; if (i == 3) self.locals.get('flag').r = null; "
    "if (i == 4) self.locals.get('n').r = 'b'; if (i == 5) self.locals.get('n').r = 0 / 0; "
    "if (flag && n > 1) r.push(i); if (!flag || n != n) r.push(-i); } r",
    "var o = {x: 3, on: true}; var r = []; for (i in 0...5) { if (o.x > 2 && o.on) r.push(i); if (i == 0) hostSet(o, 'x', 'c'); "
    "if (i == 1) drop(o, 'on'); if (i == 2) hostCall(function() { o.x = 2.5; o.on = 1; }); if (i == 3) o.x = 9; } r",
    "function f(a, b) return a > 0 && b > 0 || a == b; var r = []; for (i in 0...4) { if (i == 2) self.binops.set('&&', "
    "function(x, y) return false); r.push(f(i, 1)); r.push(f(i - 1, i - 1)); } r"));

// Every comparison branched on, over every pair of kinds (Ints, whole and other Floats, NaN,
// infinities, null, truths, texts, arrays, records, functions), read from names, constants, fields,
// elements and registers; the then part alone and with an else, as a statement and as a value.
// Two distinct objects order by their addresses, which differ between the two runs: of those
// pairs only equality is compared.
INSTANTIATE_TEST_SUITE_P(ComparisonsOfEveryKind, SameValueAsTheTreeWalk, testing::Values(
    "var vs = [1, 0, -1, 1.0, 2.5, 0 / 0, 1 / 0, null, true, false, '', 'a', 'b', '1', [1], {x: 1}, function() 1]; var r = []; "
    "for (i in 0...vs.length) for (j in 0...vs.length) { var x = vs[i]; var y = vs[j]; var k = 0; "
    "if (x == y) k |= 1; if (x != y) k |= 2; if (i < 14 || j < 14 || i == j) { if (x < y) k |= 4; if (x <= y) k |= 8; "
    "if (x > y) k |= 16; if (x >= y) k |= 32; if (!(x < y)) k |= 64; else k |= 128; } r.push(k); } r",
    "var o = {f: 2.5, t: 'ab', n: null, b: true}; var a = [2.5, 'ab', null]; var r = []; for (i in 0...3) { "
    "if (o.f > 2) r.push(1); if (o.t == 'ab') r.push(2); if (o.n != null) r.push(3); if (o.b == true) r.push(4); "
    "if (a[i] == null) r.push(5); if (a[i] < 'b') r.push(6); if (o.t + i == 'ab1') r.push(7); if ('x' != 'y') r.push(8); "
    "if (-7 != 1.5) r.push(9); r.push(o.f <= i ? 'le' : 'gt'); var s = if (o.t > 'aa') 'yes' else 'no'; r.push(s); } r",
    "var r = []; var s = ''; var f = 0.5; while (s != 'aaa') s += 'a'; while (f < 10) f *= 3; do { f -= 1.5; } while (f >= 0); "
    "r.push(s); r.push(f); r"));

// The same where the operands' kinds change under the step: a local set by name and from native
// code to another kind, a field made an object whose text form runs code, the operators replaced.
INSTANTIATE_TEST_SUITE_P(ComparisonsWithTheHost, SameValueWithTheHost, testing::Values(
    "var r = []; var x = 2.5; var t = 'a'; for (i in 0...7) { if (i == 1) self.locals.get('x').r = 'q'; "
    "if (i == 2) self.locals.get('t').r = spoken(function() { r.push('said'); return 'a'; }); "
    "if (i == 3) self.binops.set('==', self.binops.get('!=')); if (i == 4) self.initOps(); "
    "if (i == 5) hostCall(function() { x = null; t = 1.0; }); if (i == 6) self.binops.set('<', function(a, b) return true); "
    "if (x < 3) r.push('lt' + i); if (t == 'a') r.push('eq' + i); if (x != null) r.push('nn' + i); } r",
    "var o = {v: 1.5, s: 'k'}; var r = []; for (i in 0...4) { if (o.v >= 1 && o.s == 'k') r.push(i); "
    "if (i == 0) hostSet(o, 'v', 'text'); if (i == 1) o.s = spoken(function() return 'k'); if (i == 2) drop(o, 'v'); } r"));

}  // namespace
}  // namespace hscript_test
