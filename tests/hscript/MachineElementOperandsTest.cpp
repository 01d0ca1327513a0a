// Elements of a name at a name or a constant key (`a[i]`, `m['hits']`) as the operands of
// comparisons and arithmetic leave what the tree walk leaves: over every kind of container, key and
// element, in every place a result goes, and where the code around the read changes what the steps
// find.
#include "MachineHost.h"

namespace hscript_test {

namespace {

// Arrays of every kind of element read at indexes in range, negative, past the end and of other
// kinds; maps by text and Int keys, constant and named, present and not; the reads compared,
// combined, branched on (if, while, ?:, && and ||), stored into a local and a field, pushed and
// returned; trees of several operators over them, in integers and past the Int range; containers
// that are parameters, captured locals and globals.
INSTANTIATE_TEST_SUITE_P(ElementOperandsOfEveryKind, SameValueAsTheTreeWalk, testing::Values(
    "var a = [3, -1, 2.5, 0 / 0, null, 'x', true, [1], {n: 1}, 2147483647]; var r = []; for (i in -2...12) { try { "
    "r.push(a[i] > 2); r.push(a[i] * 2 + 1); if (a[i] < 3) r.push(i); r.push(2 - a[i]); r.push(a[i] == a[i]); "
    "r.push(a[i] + a[0]); r.push(a[9] + a[0] * 2); r.push(a[i] != null ? 1 : 0); } catch (e:Dynamic) r.push('caught ' + e); } r",
    "var a = [1, 2, 3]; var r = [a[1.0] + 1, a[1.7] * 2, a['1'] + 1, a[true] + 0, a[null] + 1, a[-1] == null]; r",
    "var m = ['hits' => 2, 'miss' => 1.5, 'name' => 'n']; var im = [1 => 10, 2 => 'q']; var r = []; "
    "for (k in ['hits', 'miss', 'name', 'none']) { try { r.push(m[k] + 1); if (m[k] > 1) r.push(k); "
    "r.push(m['hits'] * 2 - m[k]); r.push(m['none'] == null); } catch (e:Dynamic) r.push('caught'); } "
    "for (j in -1...4) { try { r.push(im[j] * 3 + 1); if (im[j] >= 10) r.push(j); } catch (e:Dynamic) r.push('caught'); } r",
    "var a = [5, 1, 4]; var m = ['k' => 3]; var o = {v: 0}; var r = []; var s = 0; var f = 0.0; var i = 0; "
    "while (a[i] > 2) { s += a[i] * 2 + m['k']; i++; } r.push(s); var x = a[2] + 1; var y = a[0] * a[1] - m['k']; "
    "o.v = a[1] + 2; f += a[2] * 0.5; s -= m['k'] * 3 + a[0]; if (a[0] > 1 && m['k'] < 5 || a[9] > 0) r.push('and'); "
    "r.push(a[1] > 0 ? a[0] - 1 : a[2] + 1); r.push(!(a[0] < a[1])); r.push(x); r.push(y); r.push(o.v); r.push(f); r.push(s); r",
    "var big = [2147483647, -2147483648, 65536]; var r = [big[0] + 1, big[1] - 1, big[2] * big[2], big[0] * 2 - big[0], "
    "big[1] % 7 + big[2] % 5, big[2] << 15 | big[0] & 3, -big[1] + 0, ~big[0] * 1]; r",
    "function at(arr, k) return arr[k] * 2 + 1 > arr[0]; function gen() { var c = [1, 2]; return function(k) return c[k] * 3 - c[0]; } "
    "var g = gen(); var r = [at([1, 5], 1), at([9, 1], 1), at(['a', 'b'], 1), at(['x' => 1], 'x'), g(1), g(0), g(5)]; "
    "for (i in 0...3) r.push(at([i, i * 2, 3], i)); r",
    "var a = [1.5, 2, 3]; function f(v) return v; var r = []; for (i in 0...3) { r.push(f(i) * 2 + a[i] * 3); "
    "r.push(100 + f(a[i]) * 10 + a[i] * 5); r.push(a[i] * 2 + f(i) > 4); } r"));

// A container changing kind between passes (an array, a map by text and by Int, a text, a record, null, a number), a key changing kind, and containers and keys changed by a
// call in the same expression, before and after the read in the walk's order: an array grown,
// replaced and freed, its key moved on, a failure caught inside a try.
INSTANTIATE_TEST_SUITE_P(ElementOperandsChangingUnderThem, SameValueAsTheTreeWalk, testing::Values(
    "var xs = [[5, 6], ['0' => 1, '1' => 2], [0 => 7, 1 => 8], 'text', {}, null, 3]; "
    "var r = []; for (x in xs) for (k in [1, '1', 1.0]) { var c = x; try { r.push(c[k] + 1); if (c[k] > 4) r.push('big'); "
    "r.push(c[0] * 2 - 1); r.push(c[k] == null); } catch (e:Dynamic) r.push('caught ' + e); } r",
    "var a = [1, 2, 3]; function grow() { for (i in 0...100) a.push(i); return 1; } function swap() { a = [10, 20, 30]; return 0; } "
    "function drop() { a = null; return 1; } var r = []; r.push(grow() + a[2]); r.push(a[1] + grow()); r.push(swap() + a[1] * 2); "
    "a = [1, 2]; r.push(a[1] * 2 + swap()); r.push(a[1] > swap()); a = [1, 2]; if (a[0] < swap() + a[0]) r.push('later'); "
    "try { r.push(a[0] + drop()); r.push(drop() + a[0]); } catch (e:Dynamic) r.push('caught ' + e); r",
    "var i = 0; function next() { i++; return 0; } var a = [5, 6, 7, 8]; var m = ['a' => 1, 'b' => 2]; var k = 'a'; "
    "function other() { k = 'b'; m = [k => 40]; return 1; } var r = [a[i] + next(), next() + a[i], a[i] * 2 + next() * 3 + a[i], "
    "m[k] + other(), m[k] * 2]; r"));

// Reads that fail and end the script: past an array's end into arithmetic, a container that is
// nowhere, and null, each where its failure is placed.
INSTANTIATE_TEST_SUITE_P(ElementOperandsFailing, SameAsTheTreeWalk, testing::Values(
    "var a = [1, 2];\nvar s = 0;\nfor (i in 0...4) {\n  s += a[i] * 2 + 1;\n}\ns",
    "var m = ['a' => 1];\nvar t = 0;\nif (m['a'] > 0) t = nothing[0] + 1;\nt",
    "var a = [3];\nvar n = 0;\nfor (i in 0...3) {\n  if (a[0] > i) n++;\n  if (i == 1) a = null;\n}\nn"));

// The same with the host: the operators of the comparison and of the tree replaced between passes
// and by a call inside the expression, the container and the key set by name to other kinds, keys
// whose text form runs script code, an element made a text from native code, a failure from
// native code inside a try.
INSTANTIATE_TEST_SUITE_P(ElementOperandsWithTheHost, SameValueWithTheHost, testing::Values(
    "var a = [3, 1, 2]; function swap() { self.binops.set('>', self.binops.get('<')); return 0; } "
    "function back() { self.initOps(); return 0; } var r = []; for (i in 0...3) { if (a[i] > 1) r.push(i); "
    "r.push(a[i] > swap() + a[0]); r.push(a[i] * 2 + back()); if (i == 1) self.binops.set('*', self.binops.get('-')); "
    "r.push(a[i] * 2 + a[0] * 3); if (a[i] > 1) r.push(-i); } r",
    "var a = [1, 2]; var k = 1; function setA(v) { self.locals.get('a').r = v; return 0; } "
    "function setK(v) { self.locals.get('k').r = v; return 0; } var r = []; "
    "for (v in [[4, 5], ['1' => 9], 'xy', null, [2]]) { try { r.push(setA(v) + a[k] * 2); r.push(a[k] > 1); "
    "r.push(setK('1') + a[k]); setK(1); } catch (e:Dynamic) r.push('caught'); } r",
    "var m = ['said' => 3]; var s = spoken(function() 'said'); var a = [1, 2]; var r = []; try { r.push(m[s] + 1); "
    "r.push(m[s] > 2); r.push(a[s] * 2); } catch (e:Dynamic) r.push('caught'); "
    "hostCall(function() a[0] = 'text'); r.push(a[0] + a[1]); r.push(a[1] > a[0]); "
    "try { r.push(a[1] * 2 + hostCall(function() { throw 'y'; })); } catch (e:Dynamic) r.push(e); r"));

}  // namespace
}  // namespace hscript_test
