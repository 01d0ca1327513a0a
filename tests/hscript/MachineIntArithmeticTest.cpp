// Arithmetic of two operators and more that the machine makes in one step in integers while its
// leaves are whole numbers of the Int range, and in doubles otherwise, leaves what the tree walk
// leaves: the same numbers of the same kinds, for every operator and leaf kind, at the ends of the
// Int range, with constant parts, and where native code changes what the step relies on.
#include "MachineHost.h"

namespace hscript_test {
namespace {

// Every operator inside a tree and at its root, over Ints (past 255 too), whole Floats in and out
// of the Int range, other Floats, NaN, null, text and a truth.
INSTANTIATE_TEST_SUITE_P(IntArithmeticOfEveryLeaf, SameValueAsTheTreeWalk, testing::Values(
    "var xs = [7, -7, 0, 2147483647, -2147483648, 1000 | 0, 1e9, 4294967296.0, 2.5, 0 / 0, null, 'a', true]; "
    "var ys = [3, -3, 0, -1, 31, 32, -33, 1e9, 2.5, null]; var r = []; for (x in xs) for (y in ys) r.push([x + y + 0, "
    "(x - y) * 1, x * y + 0, x % y + 0, (x & y) + 0, (x | y) - 0, (x ^ y) * 1, (x << y) + 0, (x >> y) + 0, (x >>> y) + 0, "
    "x / y + 0, 0 + x * y, 1 * (x % y), 0 | (x & y) % 5, -x * y, ~x + y, x + y < 3, x * y >= y, x - y == 0, (x | 0) != y, "
    "x % y <= 1, (x & 3) > y, (x * 7 + y * 3 + (x >> 2 & 15)) % 1009, x * y * 2 - x % 3 * (y | 1)]); r",
    // Sums, differences and products past the Int range inside the tree (Floats the next operator
    // reads) and at its root, negations of the least Int.
    "var r = []; for (x in [2147483647, -2147483648, 2147483646, 65535, 65536, 46341, -46341]) r.push([(x + 1) | 0, "
    "(x - 1) | 0, (x * 2) >> 1, x * x + 1, x * x % 7, -x - 1, -x | 0, x + 1 + 1, x * 2 * 2, 1 + x * x, x * x * x, "
    "(x + x) % 10, (x | 0) * x, x - -1 - 1]); r",
    // Remainders of negative numbers, shifts by 32 and more and by negative amounts.
    "var r = []; for (x in [-7, 7, -1, -2147483648, 0]) for (y in [3, -3, 1, -1, 2147483647]) r.push([x % y + 0, "
    "(x - 0) % y, x % (y * 1), x % y % 2]); for (x in [1, -1, 5, -2147483648]) for (k in [0, 31, 32, 33, 63, 64, -1, "
    "-31, -32, -33]) r.push([(x << k) + 0, (x >> k) + 0, (x >>> k) + 0, x << k >> 1, x >>> k >>> 1]); r",
    // A zero divisor (NaN, an infinity) inside a try, and the passes after it.
    "var r = []; for (i in 0...4) { try { var z = i - i; r.push((i & 7) % z); r.push(i % z + 1); r.push((i | 1) / z); "
    "if (i == 2) throw 'x'; r.push(i * 3 % (z + 2)); } catch (e:String) { r.push(e); r.push(i * 2 % 3); } } r",
    // Trees of constants and trees with constant parts.
    "var a = 5; var r = [(3 & 3) % 5, 12 % 9 * 2, -7 / 2 / 4, 2147483647 + 1 - 1, (1 << 31) >>> 0, 2 * 3 < 9, ~5 & 3, "
    "1 / (0 * -1) + 0, 7 % 0 + 1, -(2147483647 + 1) | 0, 2.5 * 2 + 1, (0.1 + 0.2) * 10, 1 / (-0.0 + -0.0), "
    "a + (2 & 3) * 4, (5 * 4 & 3) % 1000, 3 - -0.0 * 1, a * 2 + (2 & 3), (7 & 31) + (a + 3), 1 / (a - a + -0.0)]; r",
    // Every operator with a constant right operand inside a tree of more than two operators, and
    // every comparison with one at its root, over Ints, Floats and NaN.
    "var r = []; for (x in [7, -7, 0, 2147483647, -2147483648, 2.5, 1e10, 0 / 0]) for (y in [3, -1, 2.5]) r.push(["
    "y + ((x + 5) - 2), y + ((x - 5) * 3), y - ((x * 3) + 1), y + ((x / 2) - 1), y * ((x % 5) + 2), y + ((x & 7) - 2), "
    "y + ((x | 8) ^ 3), y - ((x ^ 5) & 12), y + ((x << 3) >> 1), y + ((x >> 2) >>> 1), y + ((x >>> 28) << 2), "
    "y + (x & 7) - 2 < 5, y * (x | 1) + 1 == 4, y - (x % 3) * 2 != 0, (y + (x & 3)) * 2 >= 6, y + (x >> 1) - 1 <= 2, "
    "y * 2 + (x & 1) > 6]); r",
    // Compound updates of locals holding Ints and then whole Floats past 255, a parameter given a
    // Float and then Ints, a sum that leaves the Int range and comes back into it.
    "var s = 0; var t = 0; for (i in 0...2000) { s += i % 8; s += i & 7; s -= i >> 3; t = t + i * 99999; "
    "if (i == 1000) t = i & 7; } function f(a, b) return (a & 15) * b + a % 7; var r = [s, t]; "
    "for (v in [2.5, 3, 1e10, 4, 2147483647, 5, -0.0, 6]) { r.push(f(v, 3)); r.push(f(3, v)); } r"));

// One bitwise operator or shift, which a step of Ints makes while its operands are Ints: over a
// name and a constant, two names, two registers (elements), into a record's field, returned from
// a call and passed to one, for Ints at the ends of the range, shift amounts past 31 and below 0,
// and operands that are no Ints (Floats in and out of the Int range, NaN, null, a text, a truth).
INSTANTIATE_TEST_SUITE_P(OneBitwiseOperatorOfEveryOperand, SameValueAsTheTreeWalk, testing::Values(
    "var xs = [7, -7, 0, 2147483647, -2147483648, 1000 | 0, 1e9, 4294967296.0, 2.5, 0 / 0, null, 'a', true]; "
    "var ys = [3, -3, 0, -1, 31, 32, -33, 65, 2.5, null, 'b']; var o = {v: 0}; function f(a, b) return a << b; "
    "function g(a, b) return a >>> b; function k(a) return a & 255; function h(v) return v; var r = []; "
    "for (i in 0...xs.length) for (j in 0...ys.length) { var x = xs[i]; var y = ys[j]; o.v = x ^ y; "
    "r.push([x & y, x | y, x ^ y, x << y, x >> y, x >>> y, x & 7, x | 256, x ^ -1, x << 3, x >> 31, x >>> 1, "
    "x << 33, x >>> -1, xs[i] & ys[j], xs[i] >> ys[j], o.v, f(x, y), g(x, y), k(x), h(x | y), h(x >> 2)]); } r",
    // A register (an element, a call's result, a length) and an Int constant, for every operator
    // the Int steps make: on its own, branching, stored into a field, returned, passed on, and
    // made into the register of its operand.
    "var xs = [7, -7, 0, 2147483647, -2147483648, 300, 2.5, 1e10, 0 / 0, null, 'a', true]; var o = {v: 0}; "
    "function id(v) return v; function last(l) return l.length - 1; function half(v) return id(v) >> 1; var r = []; "
    "for (i in 0...xs.length) { o.v = xs[i] * 3; r.push([xs[i] + 1, xs[i] - 2, xs[i] * -3, xs[i] % 4, xs[i] % -1, "
    "xs[i] % 0, xs[i] & 6, xs[i] | 1, xs[i] ^ 5, xs[i] << 33, xs[i] >> 1, xs[i] >>> 28, id(xs[i]) + 255, "
    "xs[i] == 7, xs[i] != 0, xs[i] < 1, xs[i] <= 0, xs[i] > 2, xs[i] >= 300, o.v, half(xs[i]), id(xs[i] & 3), "
    "last(xs), (id(xs[i]) + 1) * 2 - 1]); if (xs[i] > 0) r.push('+'); else if (id(xs[i]) == 0) r.push('0'); } r",
    // In conditions, loops and compound updates, and a result read as an Int by the next step.
    "var s = 0; var t = 0; for (i in 0...3000) { var m = i & 15; if ((i >> 4 & 1) == 1) s += m; else s -= i >>> 3; "
    "t = t ^ (i << 7); if ((t | 0) < 0) t = t >>> 1; } var r = [s, t, s & t, s | t]; r"));

// The same where native code changes what the step finds: the operators of the tree replaced and
// given back between passes, a local's and a parameter's value set by name to a Float, a text and
// an Int, a field made a text, removed and set from native code.
INSTANTIATE_TEST_SUITE_P(IntArithmeticWithTheHost, SameValueWithTheHost, testing::Values(
    "var r = []; var x = 6; for (i in 0...7) { if (i == 1) self.binops.set('%', self.binops.get('+')); "
    "if (i == 2) self.binops.set('&', self.binops.get('*')); if (i == 3) self.initOps(); "
    "if (i == 4) self.locals.get('x').r = 2.5; if (i == 5) self.locals.get('x').r = 'a'; if (i == 6) self.locals.get('x').r = 9; "
    "r.push((x & 7) % 4 + i); r.push(3 % 2 & x); r.push((3 & 3) % 5); } r",
    // One bitwise operator or shift of a local, a parameter, two registers or a register and a
    // constant, with its operator replaced and given back, and the local's value set by name.
    "var r = []; var x = 6; var y = 3; var xs = [12, 5]; function f(a) { var q = []; for (i in 0...4) { q.push(a << 2); "
    "q.push(a ^ i); if (i == 1) self.locals.get('a').r = 2147483647; if (i == 2) self.locals.get('a').r = 'c'; } return q; } "
    "for (i in 0...7) { if (i == 1) self.binops.set('&', self.binops.get('+')); if (i == 2) self.binops.set('<<', self.binops.get('-')); "
    "if (i == 3) self.initOps(); if (i == 4) self.locals.get('x').r = 2.5; if (i == 5) self.locals.get('x').r = 'a'; "
    "if (i == 6) self.locals.get('x').r = -2147483648; r.push(x & y); r.push(x << 2); r.push(x >>> y); r.push(xs[0] & xs[1]); "
    "r.push(xs[1] << xs[0]); r.push(xs[1] & 3); r.push(xs[0] << 1); r.push(f(x)); } r",
    "function f(a) { var s = 0; for (i in 0...4) { s += a % 5 * i; if (i == 0) self.locals.get('a').r = 7.5; "
    "if (i == 1) self.locals.get('a').r = 2147483647; if (i == 2) self.locals.get('a').r = 'b'; } return s; } var r = [f(3), f(4)]; r",
    "var o = {n: 7}; var r = []; for (i in 0...5) { r.push(o.n % 3 * 2 + i); if (i == 0) hostSet(o, 'n', 'b'); "
    "if (i == 1) drop(o, 'n'); if (i == 2) hostCall(function() o.n = 2.5); if (i == 3) o.n = 1000 | 0; } r"));

}  // namespace
}  // namespace hscript_test
