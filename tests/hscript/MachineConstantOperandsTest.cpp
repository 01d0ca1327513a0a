// An operator of numbers or a comparison of two number constants, whose value the machine makes
// once, leaves what the tree walk leaves: the same number of the same kind for every operator (at
// the ends of the Int range, of a zero divisor, of NaN and infinities, of Floats read as Ints),
// the same node entered wherever the value goes, and the operator's own entry replaced between
// passes or inside the run.
#include "MachineHost.h"

namespace hscript_test {
namespace {

INSTANTIATE_TEST_SUITE_P(OperatorsOfTwoConstants, SameAsTheTreeWalk, testing::Values(
    "var r = [1 + 2, 1 - 2.5, 7 * 3, 7 / 2, 7 % 3, -7 % 3, 7 % -3, 7 % 0, 7.5 % 2, 7 / 0, -7 / 0, 0 / 0, 0.0 * -1, "
    "-0.0 + 0, 2147483647 + 1, -2147483648 - 1, 65536 * 65536, 46341 * 46341, 255 + 1, -1 - 0, 1e300 * 1e300, "
    "5 & 3, 5 | 3, 5 ^ 3, 2.5 & 3, 4294967296.0 | 0, 1e10 ^ 1, 1 << 31, 1 << 32, 1 << -1, -1 >>> 0, -1 >> 40, "
    "-8 >> 1, 8.9 >> 1, 1 < 2, 2.5 >= 2.5, 3 == 3.0, 1 != 1, 2 <= 1, 2 > 1.5, (7) * (3), ((2)) - (0.5)]; r",
    // Wherever the value goes: a declaration, a call's argument, an index, a field, a return, a
    // condition, a loop's condition, a compound update of a local and of a field (in a try), and
    // the statement's node entered last before a failure.
    "function f(n) return n; function g() return 4 - 1; var a = [1, 2, 3]; var o = {x: 0, y: 4}; var s = 1; "
    "var r = [f(1 + 2), a[1 + 1], g()]; o.x = 2 * 3; r.push(o.x); if (1 < 2) r.push('y'); var i = 0; "
    "while (i < 2 * 2) i++; r.push(i); r.push(2 > 3 ? 'a' : 'b'); s += 2 * 3; s *= 7 % 4; r.push(s); "
    "try { o.y *= (2147483647) == -3; r.push(o.y); } catch (e:Dynamic) r.push(e); a[0] = 5 % 1000; r.push(a); "
    "var n = null; r.push(3 * 4); n.x + (1 + 1)",
    "function run(n) { var q = {x: 4}; var r = []; for (i in 0...n) { try { q.x *= (2147483647) == -3; r.push(q.x); "
    "q.x = (1) + (2); r.push(q.x * i); } catch (e:Dynamic) r.push(e); } return r; } run(3)",
    "var t = 'a' + 1; var u = 1 + 'b'; var v = null + 1; var r = [t, u, v, 2 + 2]; r",
    // Constants folded inside longer arithmetic of a local: operators of two constants, negated and
    // complemented constants, and operators whose right operand is a constant, in trees of every form.
    "function f(x) { var y = x * (2 + 3) - -(4) + ~1 * x - (1 - 2) * (3 * x + 2.5); var z = x * 2 - 1 + x * 3 % 2; "
    "var w = -(-x) + (x - 1) * (0 - 7) / (6 - 4); var k = (x + 1) * 2 * (3 - 1) - x % (5 - 2); return [y, z, w, k, x - (-2147483647 - 1)]; } "
    "[f(1), f(2.5), f(-3), f(0), f(2147483647)]"));

// The operators of constants replaced and given back between passes, inside a called function and
// inside the running body, and set from native code.
INSTANTIATE_TEST_SUITE_P(OperatorsOfTwoConstantsWithTheHost, SameValueWithTheHost, testing::Values(
    "function f(n) return n; var r = []; for (i in 0...5) { if (i == 1) self.binops.set('*', self.binops.get('+')); "
    "if (i == 2) self.binops.set('<', self.binops.get('>')); if (i == 3) hostCall(self.binops.set, '%', self.binops.get('-')); "
    "if (i == 4) self.initOps(); r.push(6 * 7); r.push(1 < 2 ? 'y' : 'n'); r.push(f(2 * 3)); r.push(9 % 4); "
    "if (2 < 1) r.push('x'); } r",
    "function swap() { self.binops.set('+', self.binops.get('-')); return 0; } function h() { var a = 5 + 2; "
    "swap(); var b = 5 + 2; self.initOps(); var c = 5 + 2; return [a, b, c]; } var r = [h(), h(), 1 + 1]; r"));

}  // namespace
}  // namespace hscript_test
