// Conditions whose root is a comparison over arithmetic, which the machine makes and branches on
// in one step, leave what the tree walk leaves: in every kind of condition, over Int, Float, NaN,
// null and text leaves, and where native code changes what the step relies on.
#include "MachineHost.h"

namespace hscript_test {

namespace {

// Every comparison at the root of a tree in if, while, for (its body's conditions), ?:, && and ||,
// over Ints, whole and other Floats, NaN, null, texts and truths; and the last node entered by a
// condition that fails inside a try and one that ends the script.
INSTANTIATE_TEST_SUITE_P(IntConditionsOfEveryLeaf, SameValueAsTheTreeWalk, testing::Values(
    "var xs = [7, -7, 0, 2147483647, -2147483648, 4.0, 2.5, 0 / 0, null, 'a', true]; var ys = [3, -3, 0, 1, 2.5, 'b']; "
    "var r = []; for (x in xs) for (y in ys) { var k = 0; if (x % 3 == 0) k |= 1; if ((x & 1) < y) k |= 2; "
    "if (x + y >= y) k |= 4; if (x * y != 0) k |= 8; if (x - y > 1) k |= 16; if ((x | 0) <= y * 2) k |= 32; "
    "k |= x + 1 + y == 2 ? 64 : 0; if (x % 2 == 1 && y + 1 > 0) k |= 128; if (x * 2 < 0 || y - 1 == 0) k |= 256; "
    "r.push(k); } r",
    "var n = 0; var i = 0; while (i * 3 % 7 != 6) { i++; n += i; } var j = 0; while ((j & 3) + j < 40) j += 3; "
    "var r = [n, i, j]; for (k in 0...30) if (k % 3 == 0 || (k ^ 5) > k + 2) r.push(k); do { j -= 7; } while (j % 5 > 1); "
    "r.push(j); r.push([for (k in 0...20) if (k * k % 5 < 2) k]); r",
    "var r = []; var s = 'ab'; for (t in ['a', 'ab', 'abc', 1]) { if (t + 'c' == s + 'c') r.push(1); if (t + s < s + t) r.push(2); } "
    "var x = 2.5; if (x * 2 == 5) r.push(3); if ((x | 0) * 2 == 4) r.push(4); var z = 0 / 0; if (z + 1 != z + 1) r.push(5); "
    "if (!(z * 2 < 1) && !(z - 1 >= 1)) r.push(6); r",
    "var r = []; var o = {n: 5}; for (i in 0...4) { try { if (o.n % 3 == i) r.push(i); if (i == 2) o = null; } catch (e:Dynamic) "
    "{ r.push('caught'); o = {n: 1}; } } r",
    "var x = 3; var o = null; if (x * 2 == 6) x++; try { if (o.n + x > 2) x++; } catch (e:Dynamic) x += 10; x"));

// The same where native code changes what the step finds: the comparison's and the tree's
// operators replaced and given back between passes, a leaf set by name to a Float, a text, null and
// an Int, a field made a text, removed and set from native code.
INSTANTIATE_TEST_SUITE_P(IntConditionsWithTheHost, SameValueWithTheHost, testing::Values(
    "var r = []; var x = 6; for (i in 0...9) { if (i == 1) self.binops.set('==', self.binops.get('!=')); "
    "if (i == 2) self.binops.set('%', self.binops.get('+')); if (i == 3) self.binops.set('<', self.binops.get('>')); "
    "if (i == 4) self.initOps(); if (i == 5) self.locals.get('x').r = 2.5; if (i == 6) self.locals.get('x').r = 'a'; "
    "if (i == 7) self.locals.get('x').r = null; if (i == 8) self.locals.get('x').r = 9; "
    "if (x % 3 == 0) r.push(i); if ((x & 7) + i < 9) r.push(-i); r.push(x * 2 >= i ? 1 : 0); } r",
    "function f(a) { var n = 0; var i = 0; while (a % 5 + i < 8) { i++; if (i == 1) self.locals.get('a').r = 7.5; "
    "if (i == 2) self.locals.get('a').r = 2147483647; if (i == 3) self.locals.get('a').r = 'b'; n += i; } return n; } "
    "var r = [f(3), f(4)]; r",
    "var o = {n: 7}; var r = []; for (i in 0...5) { if (o.n % 3 * 2 + i > 3) r.push(i); if (i == 0) hostSet(o, 'n', 'b'); "
    "if (i == 1) drop(o, 'n'); if (i == 2) hostCall(function() o.n = 2.5); if (i == 3) o.n = 1000 | 0; } r"));

}  // namespace
}  // namespace hscript_test
