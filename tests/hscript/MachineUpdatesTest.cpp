// A name updated by a compound operator from a right side that takes steps of its own (`n += t.length`,
// `s += Math.floor(y)`, `f += g(i)`) leaves what the tree walk leaves: the walk reads the name before
// the right side runs, so whatever the right side does to the name (a callee, a getter, native code,
// the locals changed by name) is overwritten; every operator, every kind of value held, a final
// local, a global, the operator table replaced before and inside the right side, a failure of the
// right side inside a try and out of one.
#include "MachineHost.h"

namespace hscript_test {
namespace {

INSTANTIATE_TEST_SUITE_P(NamesUpdatedFromSteps, SameValueAsTheTreeWalk, testing::Values(
    "var p = {v: 3, f: 2.5}; var t = 'abcd'; var a = [5, 7, 2]; function g(k) return k + 1; var r = []; "
    "for (i in 0...3) { var n = 10 + i; n += t.length; r.push(n); n -= p.v; r.push(n); n *= a[1]; r.push(n); "
    "n %= g(i); r.push(n); n &= a[0]; r.push(n); n |= p.v; r.push(n); n ^= g(i); r.push(n); n <<= a[2]; r.push(n); "
    "n >>= g(0); r.push(n); n >>>= p.v; r.push(n); var q = 9; q /= g(i); r.push(q); q += p.f; r.push(q); } r",
    "var n = 1; function f() { n = 100; return 2; } n += f(); var m = 5; function h() { m += 10; return m; } m += h(); [n, m]",
    "function u(k) { function w() { k = 50; return 1; } k += w(); return k; } var r = [u(1), u(2)]; r",
    "var r = []; for (i in 0...3) { var c = i; c += (function() { c = 99; return i; })(); r.push(c); } r",
    "var s = 'a'; var names = ['x', 'yy']; var p = {v: 3}; s += names[1]; s += p.v; s += names.length; var big = 2147483647; "
    "var a = [5]; big += a[0]; var f = 0.5; f += p.v; [s, big, f]",
    "gg = 5; var t = 'abc'; gg += t.length; gg *= t.length; gg",
    "var n = 1; var t = 'abc'; var y = (n += t.length); var r = [y]; r.push(n += t.length); r.push(n); r",
    "var n = 1; function t(k) { if (k > 0) throw 'no'; return 5; } var r = []; for (i in 0...3) { try { n += t(i); } "
    "catch (e:String) { r.push(e); } r.push(n); } r",
    "gg = 1; var r = []; for (i in 0...3) { gg += (function() { gg = 'x' + i; return i; })(); r.push(gg); } r",
    "var objs = [{v: 2}, {v: 2.5}, {v: 'x'}, {w: 1}]; var n = 0; var r = []; for (o in objs) { n += o.v; r.push(n); } r",
    "var o = null; var n = 1; n += o?.v; n"));

INSTANTIATE_TEST_SUITE_P(NamesUpdatedFromStepsFailing, SameAsTheTreeWalk, testing::Values(
    "var n = null; var t = 'ab'; n += t.length; n",
    "var n = true; var a = [1]; n -= a[0]; n",
    "final k = 1; var a = [2]; k += a[0]; k",
    "var n = 1; var o = null; n += o.v; n",
    "var n = 5; function f() throw 'bad'; n *= f(); n",
    "var n = 5; var t = 'ab'; n += t.nope(); n"));

INSTANTIATE_TEST_SUITE_P(NamesUpdatedFromStepsWithTheHost, SameValueWithTheHost, testing::Values(
    "var n = 1; var p = peeked(function() { n = 1000; return 5; }); var r = []; for (i in 0...3) { n += p.v; r.push(n); } r",
    "var objs = [{v: 2}, peeked(function() return 7), {v: 3}]; var n = 0; var r = []; for (o in objs) { n += o.v; r.push(n); } r",
    "var n = 1; var r = []; for (i in 0...3) { n += (function() { self.locals.get('n').r = 40; return i; })(); r.push(n); } r",
    "var r = []; for (i in 0...3) { var n = i; n += hostCall(function() { n = 70; return 2; }); r.push(n); } r",
    "var n = 1; var r = []; for (i in 0...4) { n += (function() { if (i == 1) self.binops.set('+=', self.binops.get('-=')); "
    "if (i == 3) self.initOps(); return 10; })(); r.push(n); } r",
    "var n = 1; var t = 'abc'; var r = []; for (i in 0...4) { if (i == 1) self.binops.set('+=', self.binops.get('*=')); "
    "if (i == 3) self.initOps(); n += t.length; r.push(n); } r",
    "var n = 2; var t = 'ab'; var w = watched(function(v) n = 'set'); var r = []; for (i in 0...2) { w.v = i; n += t.length; "
    "r.push(n); } r"));

}  // namespace
}  // namespace hscript_test
