// Arithmetic over operands that other steps made (a call's result, an element, a method's, a length),
// which the machine makes in one step where the tree's operators come after all of them, leaves what
// the tree walk leaves: over every kind of operand, operator and root, in every place a result goes,
// and where the code those operands run changes what the step relies on.
#include "MachineHost.h"

namespace hscript_test {

namespace {

// Trees of call results, elements, method results and lengths over Ints, whole and other Floats,
// the Int range's ends, NaN, null, texts and truths, through every operator of numbers and a
// comparison at the root; their results pushed, returned, stored in a field, passed on, branched on
// and stored into a local, with failures caught; the order of the walk's reads: a name copied
// before a call changes it, a name and a field read after it; and a tree holding more operands at
// once than the step's own stack holds; runs of sums broken by a text or a comparison inside them;
// several runs in one body, which loops, a switch and branches jump to and past.
INSTANTIATE_TEST_SUITE_P(ArithRunsOfEveryOperand, SameValueAsTheTreeWalk, testing::Values(
    "function f(v) return v; var xs = [7, -7, 0, 2147483647, -2147483648, 4.0, 2.5, 0 / 0, null, 'a', true]; "
    "var ys = [3, -3, 0, 1.5, 'b']; var r = []; for (x in xs) for (y in ys) { try { r.push(f(x) * 2 + 1); "
    "r.push(100 + f(x) * 10 + f(y) * 5); r.push((f(x) | 8) - f(y)); r.push(f(x) % 3 + f(y) / 2); "
    "r.push(f(x) << 2 ^ f(y) >>> 1); r.push(f(x) - f(y) * f(x) & 255); r.push(-f(x) * 3 + ~f(y)); "
    "r.push(f(x) * 65536 * 65536 + 1); r.push(f(x) + 2147483647 - f(y)); } catch (e:Dynamic) r.push('caught ' + e); } r",
    "function f(v) return v; var r = []; for (x in [5, 2.5, -1, 0 / 0, 'c']) { try { if (f(x) * 2 + 1 > 6) r.push(1); "
    "if (f(x) % 2 + f(1) == 2) r.push(2); var k = f(x) * 3 - 1 >= f(2) ? 3 : 4; r.push(k); var n = 0; "
    "while (f(n) * 2 + 1 < 9) n++; r.push(n); r.push([for (i in 0...6) if (f(i) * 2 % 3 != f(1)) i]); "
    "if (f(x) + 1 < 3 && f(x) * 2 - 1 > -9) r.push(5); } catch (e:Dynamic) r.push('caught'); } r",
    "function f(v) return v; function g(a, b) return f(a) * 2 + f(b) * 3; function h(a) { var o = {n: 0}; "
    "o.n = f(a) * 2 + 1; return o.n + f(a) % 4 * 2; } var r = []; for (x in [3, 1.5, -4, 'd', null]) { try { "
    "r.push(g(x, 2)); r.push(h(x)); r.push(Std.string(f(x) * 2 - 1)); var s = 0; s = f(x) * 4 - f(1) * 2; r.push(s); "
    "r.push(Math.floor(f(x) * 10 + 0.5) - f(1)); } catch (e:Dynamic) r.push('caught'); } r",
    "var a = [3, 1, 4, 1.5, 'e', null]; var t = 'text'; var r = []; for (i in 0...a.length) { try { "
    "r.push(a[i] * 3 + a[(i + 1) % a.length] % 4); r.push(t.length * 2 - a[i] + 1); "
    "r.push(100 + Math.sin(i) * 10 + Math.cos(i * 2) * 5); r.push(Std.int(i * 0.5) + 1 - i * 2); "
    "r.push(Math.abs(i - 3) * 2 + Math.max(i, 2) % 3); } catch (e:Dynamic) r.push('caught'); } r",
    "var x = 1; function bump() { x = 100; return 2; } var p = {x: 1}; function move() { p.x = 50; return 3; } "
    "var r = [x + bump() * 2, bump() * 2 + x, p.x + move() * 3, move() * 3 + p.x]; x = 1; r.push(x - bump() - x); "
    "var o = {n: 2}; function drop() { o = null; return 1; } try { r.push(drop() * 2 + o.n); } catch (e:Dynamic) r.push('caught'); "
    "function thrower() { throw 'no'; } try { r.push(x * 2 + thrower() * 3 + 1); } catch (e:Dynamic) r.push(e); r",
    "function f(v) return v; var r = []; for (x in [2, 1.5, 'g']) { r.push(f(x) + 'a' + f(x) * 2 + f(1) * 3 + ':' + (f(x) - 1) * 4); "
    "r.push((f(x) * 2 > f(1)) == (f(x) * 3 + 1 < 9)); r.push('n' + (f(x) * 2 + f(1) * 3) + f(x) % 2 + (f(x) << 1 | 1)); } r",
    "function f(v) return v; var x = 2.5; f(x) * 2 + 1", "function f(v) return v; 100 + f(1.5) * 10 + f(2) * 5",
    "function f(v) return v; var r = []; var i = 0; while (f(i) * 2 + 1 < 11) { switch (f(i) % 3 * 2 + 0) { "
    "case 0: r.push(f(i) * 3 - f(1) * 2); case 2: r.push(f(i) + f(2) * f(i) - 1); default: r.push(100 - f(i) * 4 + f(3) % 2); } "
    "if (f(i) * 5 - 3 > 7) r.push(f(i) << 1 | f(1) * 2); else r.push((f(i) * 7 + f(2)) % 5); i++; } r",
    "function f(v) return v; function g(a) { var k = f(a) * 2 - 1; return k; } g(3.5) + 0",
    "function f(v) return v; var r = [for (x in [1, 2.5]) f(x) - (f(2) - (f(3) - (f(4) - (f(5) - (f(6) - (f(7) - (f(8) - (f(9) - (f(10) - (f(11) - (f(12) - (f(13) - (f(14) - (f(15) - (f(16) - (f(17) - (f(18) - (f(19) - (f(20) - (1))))))))))))))))))))]; r"));

// The same where the code an operand runs changes what the step finds: an operator of the tree
// replaced and given back by a call inside it and between passes, the `&&` or `||` of conditions
// over such trees replaced, a local the tree reads set by name
// to a Float, a text and null, a field's value made a text, removed and set from native code, an
// operand whose string form runs script code, an operand that fails from native code inside a try.
INSTANTIATE_TEST_SUITE_P(ArithRunsWithTheHost, SameValueWithTheHost, testing::Values(
    "function f(v) return v; function swap() { self.binops.set('*', self.binops.get('+')); return 3; } "
    "function back() { self.initOps(); return 4; } var r = []; for (i in 0...4) { r.push(f(i) * 2 + swap() * 5); "
    "r.push(f(i) * 2 + back() * 5); if (i == 1) self.binops.set('+', self.binops.get('-')); if (i == 2) self.initOps(); "
    "r.push(100 + f(i) * 10 + f(2) * 5); } r",
    "function f(v) return v; var r = []; for (i in 0...5) { if (i == 1) self.binops.set('&&', self.binops.get('||')); "
    "if (i == 2) self.binops.set('||', self.binops.get('&&')); if (i == 4) self.initOps(); "
    "if (f(i) * 2 + 1 > 2 && f(i) % 3 * 2 - 1 < 4) r.push(i); else r.push(-i); "
    "while (f(i) * 2 - 1 > 9 || f(i) + 2 * 3 < 7) i++; r.push(i); } r",
    "var x = 2; function setX(v) { self.locals.get('x').r = v; return 1; } var r = []; "
    "for (v in [2.5, 'a', null, 7]) { try { r.push(setX(v) * 2 + x); r.push(setX(v) + x * 3 - 1); } catch (e:Dynamic) r.push('caught'); } r",
    "var o = {n: 7}; function f(v) return v; var r = []; for (i in 0...5) { try { r.push(f(i) * 2 + o.n * 3); "
    "if (i == 0) hostSet(o, 'n', 'b'); if (i == 1) drop(o, 'n'); if (i == 2) hostCall(function() o.n = 2.5); "
    "if (i == 3) o.n = 1000 | 0; } catch (e:Dynamic) r.push('caught'); } r",
    "function f(v) return v; var s = spoken(function() 'said'); var r = []; try { r.push(f(2) * 3 + s); } catch (e:Dynamic) "
    "r.push('caught'); try { r.push(f(2) * 3 + attempt(function() { throw 'x'; }) * 2); } catch (e:Dynamic) r.push('caught'); "
    "try { r.push(f(2) * 3 + hostCall(function() { throw 'y'; }) * 2); } catch (e:Dynamic) r.push(e); r"));

}  // namespace
}  // namespace hscript_test
