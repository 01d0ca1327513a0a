// Function bodies and top levels run on a register machine; everything a script or its host can
// observe must stay as when the tree is walked: values, errors and their positions, the node
// entered last, the declaration log and the locals, traces, the nesting limit.
#include <string>

#include "MachineHost.h"
#include "quorvex/hscript/InterpFunction.h"
#include "quorvex/hscript/MachineCode.h"
#include "quorvex/hscript/Tools.h"
#include "runtime/AddressSanitizer.h"
#include "runtime/ClassInfo.h"

namespace hscript_test {
namespace {

TEST_P(SameAsTheTreeWalk, InAllItLeaves) {
    auto machine = rt::make<Interp>();
    auto walk = rt::make<TreeWalkOnly>();
    EXPECT_EQ(outcome(*machine, GetParam()), outcome(*walk, GetParam()));
}

TEST_P(SameValueAsTheTreeWalk, InAllItLeaves) {
    auto machine = rt::make<Interp>();
    auto walk = rt::make<TreeWalkOnly>();
    const std::string got = outcome(*machine, GetParam());
    EXPECT_EQ(got, outcome(*walk, GetParam()));
    EXPECT_FALSE(got.starts_with("error ") || got.starts_with("thrown ")) << got;
}

INSTANTIATE_TEST_SUITE_P(Values, SameValueAsTheTreeWalk, testing::Values(
    "var s = 0; for (i in 1...300) s += i; s",
    // Callees read where a local holds them: one that replaces itself while it runs, parameters,
    // captured locals and locals holding what is no function of the script.
    "var f = function(n) { f = function(n) return n * 10; return n + 1; }; var r = []; for (i in 0...3) r.push(f(i)); r",
    "function apply(g, x) return g(x) + g(x + 1); function mk() { var h = function(a) return a * 2; return function(a) return h(a) + 1; } "
    "var k = mk(); var t = trace; var r = [apply(k, 1), apply(function(a) return -a, 3)]; for (i in 0...2) { r.push(k(i)); t(i); } r",
    "var s = 0.5; var k = 3; for (i in 0...10) { s *= k; s -= i; s /= 2; } s",
    "var a = 7; var b = 2; [a % b, a & b, a | b, a ^ b, a << b, a >> b, -a >>> 28, ~a, -a, !true, a / b]",
    "var t = 'x'; t += 1; t += null; [t, 1 + 'a', 'a' < 'b', 2 >= 2.0, 3 == 3.0, null == null]",
    "var o = {x: 1, y: 'y'}; for (i in 0...5) { o.x = o.x + i; o.y += i; } var r = [o.x, o.y]; r",
    "var a = []; for (i in 0...10) a.push(i * i); var s = 0; for (v in a) s += v; s + a.length",
    "var a = [1, 2, 3]; a[0] += 5; a[1]++; ++a[2]; var o = {n: 1}; o.n++; --o.n; var x = 3; [a, o.n, x++, x, --x]",
    "var m = ['a' => 1, 'b' => 2]; var s = 0; for (v in m) s += v; s",
    // A map's keys walked by a loop, as they were when it began, whatever the body does to the
    // map; keys() of what is no map; loops nested over the same keys.
    "var m = ['a' => 1, 'b' => 2]; var s = ''; for (k in m.keys()) s += k + m[k]; s",
    "var m = [1 => 'x', 5 => 'y']; var r = []; for (k in m.keys()) r.push(k + m[k]); r",
    "var a = {}; var b = []; var m = [a => 1, b => 2]; var r = []; for (k in m.keys()) r.push(m[k]); r",
    "var m = ['a' => 1]; var r = []; for (k in m.keys()) { m.set('z' + k, 2); m.remove('a'); r.push(k); } "
    "for (k in m.keys()) r.push(k); r.push(m.keys().hasNext()); r",
    "var m = ['a' => 1, 'b' => 2]; var n = 0; for (k in m.keys()) { for (j in m.keys()) { if (j == 'b') break; n += m[j]; } n += m[k]; } n",
    "function f(m) { var s = ''; for (k in m.keys()) s += k + '=' + m[k]; return s; } var r = [f(['a' => 1, 'b' => 2]), f([3 => 4]), f({keys: function() return [5].iterator()})]; r",
    "var o = {keys: function() return [1, 2].iterator()}; var r = []; for (k in o.keys()) r.push(k); r",
    "var m = ['a' => 1]; var it = m.keys(); var r = [it.hasNext(), it.next(), it.hasNext()]; r",
    "var m = ['a' => 1]; var r = []; for (k in (r.length > 0 ? [9] : m.keys())) r.push(k); r",
    "var m = ['a' => 1, 'b' => 2]; var s = 0; for (i in 0...3) s += m['b'] + m['c'] ?? 0; s",
    // An iterable without an iterator method is its own iterator; one with it, or with a field
    // of that name that is no function, as before.
    "var n = 0; var it = {hasNext: function() return n < 3, next: function() return n++}; var r = []; for (v in it) r.push(v); r",
    "var o = {iterator: function() return [4, 5].iterator()}; var r = []; for (v in o) r.push(v); r",
    "var o = {iterator: 5, hasNext: function() return false, next: function() return 0}; for (v in o) {} 1",
    // Ranges walked where a loop made them, held by a local or an array as later loops make
    // theirs, and walked again once spent.
    "var held = []; var r = []; for (i in 0...3) { for (j in 0...i) r.push(j); var it = 0...i + 1; held.push(it); "
    "for (j in it) r.push(j * 10); for (j in it) r.push(-1); } var g = 2...4; for (x in g) r.push(x); for (x in held[1]) r.push(x); "
    "r.push(held.length); r",
    "var n = 0; while (n < 10) { n++; if (n == 3) continue; if (n > 6) break; } n",
    "var n = 0; do { n += 2; } while (n < 9); n",
    // A loop's condition and iterable are outside its passes: a break there leaves the loop around it.
    "var n = 0; for (i in 0...3) { var k = 0; while (if (k > 1) break else true) { k++; n++; } } n",
    "var n = 0; while (n < 5) { n++; for (i in (if (n == 3) break else 0...2)) n += 0; } n",
    "var x = 1; { var x = 2; x += 1; } x",
    // Declarations taken back at the end of a block or a loop's pass: the names declared there
    // find their outer records again, the others keep theirs.
    "var x = 1; var y = 2; var r = []; for (i in 0...3) { var x = i * 10; y += x; r.push(x); { var x = 5; var z = y; r.push(x + z); } "
    "r.push(x); } r.push(x); r.push(y); r",
    "var r = []; for (i in 0...2) { for (i in 5...7) r.push(i); r.push(i); } var fs = []; "
    "for (i in 0...3) { var k = i; fs.push(function() return k + i); } for (f in fs) r.push(f()); r",
    "var r = null; for (i in 0...2) { if (i == 1) r = y; var y = i + 5; continue; } r",
    "function f(n) { if (n < 2) return n; return f(n - 1) + f(n - 2); } f(12)",
    "function f(a, ?b) { return b == null ? a : a + b; } var r = [f(1), f(1, 2)]; r",
    "function last() { var a = 4; a * 2; } last()",
    // Only a body's last statement gives its value; the others are run for their effects.
    "function f(a) { a + 1; if (a > 0) 5; var b = a; b * 2; } function g(a) { a++; if (a > 1) 7; } var r = [f(3), g(1), g(0)]; r",
    "function mk(v) return function() return v; var a = mk(1); var b = mk(2); [a(), b()]",
    "function mk(v) { var get = function() return v; v += 1; return get; } var r = [mk(1)(), mk(5)()]; r",
    // A global read through the frame's memory of it changes by an assignment here, in a
    // callee, or when a local of the same name is declared.
    "function f() return 1; function h() return 2; function g() f = h; [f(), g(), f()]",
    // (g adds enough globals that their table moves)
    "function f() return 1; function h() return 2; function g() { f = h; v0 = 0; v1 = 1; v2 = 2; v3 = 3; v4 = 4; v5 = 5; v6 = 6; v7 = 7; v8 = 8; v9 = 9; v10 = 10; v11 = 11; v12 = 12; v13 = 13; v14 = 14; v15 = 15; v16 = 16; v17 = 17; v18 = 18; v19 = 19; v20 = 20; v21 = 21; v22 = 22; v23 = 23; v24 = 24; v25 = 25; v26 = 26; v27 = 27; v28 = 28; v29 = 29; v30 = 30; v31 = 31; v32 = 32; v33 = 33; v34 = 34; v35 = 35; v36 = 36; v37 = 37; v38 = 38; v39 = 39; } var r = [f(), g(), f()]; r",
    "var r = []; function f() return 1; for (i in 0...3) { r.push(f()); if (i == 0) f = function() return 5; } r",
    "function f() return 1; var a = f(); var f = function() return 7; [a, f()]",
    "function f(n) return n < 1 ? 0 : f(n - 1) + 1; function g() { f = function(n) return -1; return 0; } var r = [f(3), g(), f(3)]; r",
    "function add(a, b) return a + b; function twice(f, x) return f(f(x, 1), 2); [twice(add, 3), add('a', 1)]",
    "var fs = []; for (i in 0...3) fs.push(function() return i); [fs[0](), fs[1](), fs[2]()]",
    "var o = null; [o?.x, o?.f(), o ?? 5, 3 ?? 4, true && o, false || 1 == 1]",
    "var o = null; o?.x = 4; o?.x += 1; o?.x++; o",
    "function f(x) { switch (x) { case 1: return 'one'; default: } return 'other'; } var r = [f(1), f(2)]; r",
    "var n = 0; for (i in 0...5) { try { if (i == 3) throw 'stop'; n += i; } catch (e:String) n = -n; } n",
    "var x = if (true) 1 else 2; var y = true ? 'a' : 'b'; [x, y, if (false) 3]",
    "final k = 1; var j = 2; k += j; k = 5; k",
    "trace('one'); var o = {f: function(v) return v + 1}; trace(o.f(1), 2); o.f(2)",
    "var s = 0; for (i in 0...4) { var i2 = i * 2; s += i2; } return s; s = 100;",
    "var a = {x: 1}; var b = a; b.x = 2; a.x + (a = {x: 10}).x + a.x",
    // A field site remembers where it found its field: records of other shapes, of other values
    // in the field, without it, of no record at all, and names that are no locals.
    "var o = {x: 1, y: 2}; var r = []; for (i in 0...6) { if (i == 2) o = {y: 10, x: 20}; if (i == 4) o = {z: 0, w: 1, x: 5}; "
    "o.x = o.x + 1; o.y += 1; o.x++; r.push(o.x); r.push(o.y); var k = o.x; o.y = k; } r",
    "var r = []; for (o in [{x: 1}, {y: 2, x: 3}, {x: 'q'}, {x: 2.5}]) { o.x = o.x + 1; o.x += 1; o.x--; r.push(o.x); } r",
    "var o = {x: 250, s: 'a'}; for (i in 0...10) { o.x = o.x + 1; o.x += 0.5; o.s = o.s + i; o.s += i; } var r = [o.x, o.s]; r",
    "var o = {x: 3, y: 7}; var d = 2; for (i in 0...5) { o.x = o.x * d; o.y = o.y - d; o.x -= d; o.y *= 1.5; o.y = o.y < 100; } var r = [o.x, o.y]; r",
    "var o = {}; for (i in 0...3) { o.n = o.n + 1; o.m += 1; o.k++; } var r = [o.n, o.m, o.k, o]; r",
    "var o = {x: 1}; var a = (o.x = o.x + 1); var b = (o.x += 5); [a, b, o.x++, ++o.x, o.x]",
    "var o = {length: 1}; var r = []; for (i in 0...4) { if (i == 2) o = [7, 8, 9]; r.push(o.length); r.push(o.length + 1); } r",
    "var o = null; var r = []; for (i in 0...4) { if (i == 2) o = {x: 1}; o?.x += 1; o?.x++; r.push(o?.x); } r",
    "g = {x: 1}; for (i in 0...3) { g.x = g.x + 1; g.x += 1; } g.x",
    "var o = {x: 1}; var p = {x: 10}; for (i in 0...3) { o.x = p.x + 1; p.x = o.x + p.x; } var r = [o.x, p.x]; r",
    // (ending on an update, which leaves its node current)
    "var o = {x: 1}; o.x = o.x + 1",
    "var o = {x: 1}; o.x *= 3",
    // Updates whose operand is a field, and of fields of fields: records that change shape, lose
    // the field, hold text or no record, the target read as its own operand.
    "var o = {x: 1, y: 2, vx: 3, vy: 0.5}; for (i in 0...5) { o.x = o.x + o.vx; o.y += o.vy; o.vx -= o.y; o.y = o.y * o.x; } "
    "var r = [o.x, o.y, o.vx]; r",
    "var o = {x: 1}; var p = {v: 2}; var r = []; for (i in 0...6) { if (i == 2) p = {w: 0, v: 'a'}; if (i == 3) p = {v: 1.5}; "
    "if (i == 4) p = {}; if (i == 5) o = {x: 250}; o.x = o.x + p.v; o.x += p.v; r.push(o.x); } r",
    "var o = {x: 3}; for (i in 0...3) { o.x = o.x + o.x; o.x += o.x; o.x -= o.x * 0.5; } o.x",
    "var o = {a: {b: 1}, c: 2}; for (i in 0...4) { o.a.b = o.a.b + o.c; o.a.b *= 2; o.a.b += o.c; o.a.b = o.a.b - 1; } o.a.b",
    "var o = {a: {b: 1}}; var r = []; for (i in 0...6) { if (i == 1) o.a = {x: 0, b: 2.5}; if (i == 2) o.a = {b: 'q'}; "
    "if (i == 3) o = {a: {}}; if (i == 4) o.a = {b: 254}; o.a.b = o.a.b + 1; o.a.b += 1; r.push(o.a.b); } r",
    "var o = {a: {b: 1}}; var p = {v: {w: 2}}; o.a.b = o.a.b + p.v; o.a.b += p.v.w; o.a.b",
    "var o = {a: {b: 1}}; var q = o.a; o.a.b = o.a.b + 1; q.b += 2; var r = [q.b, o.a.b, (o.a.b = o.a.b + 3), (o.a.b += 1)]; r",
    // (in the body of a call, on its parameters)
    "function f(o, p) { for (i in 0...3) { o.a.b = o.a.b + p.c; p.c += o.a.b; o.x = o.x + p.c; } return [o.a.b, p.c, o.x]; } "
    "var r = [f({a: {b: 1}, x: 0}, {c: 2}), f({a: {}, x: 'x'}, {c: 0.5})]; r",
    // Calls between bodies the machine runs: parameters written, locals declared, captured
    // locals read and written, a parameter over a captured name, closures over parameters.
    "function f(n) { n += 1; n = n * 2; n++; return n; } function g(n) return f(n) + n; [g(1), g(2)]",
    "function f(n) { var m = n * 2; return m + 1; } function g(a, b) return f(a) + f(b); var r = [g(1, 2), g(3, 4)]; r",
    "var k = 10; function f(n) return n + k; function g(n) { k = k + 1; return f(n); } var r = [g(1), g(2), k]; r",
    "var n = 5; function f(n) return n * 2; function g(x) return f(x) + n; var r = [g(1), n]; r",
    "function mk(v) { var w = v + 1; return function() return v + w; } function g(x) return mk(x)() + mk(x + 1)(); [g(1), g(5)]",
    "function inc(x) { return x + 1; } var s = 0; for (i in 0...300) s = inc(s); s",
    // A call's result stored into a local: an object replacing one held elsewhere too, a final
    // local, a store whose value is read again.
    "function mk(n) return [n]; final k = mk(0); var a = mk(1); var b = a; for (i in 0...3) a = mk(i); k = mk(9); "
    "var c = 0; var d = (c = mk(2)); [a, b, k, c, d]",
    // Parameters written before anything sees them by name: by a closure made after, in calls
    // from themselves, and by steps on them.
    "function mk(v) { v = v * 3; v += 1; v++; return function() return v; } function g(x) return mk(x)() + x; [g(1), g(2)]",
    "function f(n, k) { n -= 1; k = k + n; return n <= 0 ? k : f(n, k) + n; } function g(n) return f(n, n) + n; [g(4), g(1)]",
    "function f(a, b) { for (i in 0...3) a += i; b++; return [a, b]; } function g(x) return f(x, x); g(2)",
    "function f(n) { var s = 0; for (i in 0...n) { if (i == 3) continue; s += i; } return s; } function g() return f(5) + f(2); g()",
    // A failure inside a try, raised some calls deep, gives back the locals of the body around it.
    "function f(n) { if (n == 0) throw 'x'; return f(n - 1); } var r = 0; try { r = f(3); } catch (e:String) { r = -1; } r",
    "function f(n) { if (n == 0) throw 'x'; return f(n - 1); } function g(a) { var k = 1; try { f(a); } catch (e:String) { k = 2; } return k + a; } var r = [g(2), g(0)]; r",
    // Frames whose registers fill several blocks of the interpreter's stack of them, given back
    // as calls return, as a failure some frames deep leaves them for a try further out, and as a
    // host function calls back into a script function.
    "function f(n) { if (n == 0) return 0; var a = [n, n + 1, n + 2, n + 3, n + 4, n + 5, n + 6, n + 7]; return f(n - 1) + a[7] - a[0]; } var r = [f(400), f(3)]; r",
    "function f(n) { var a = [n, n * 2, n * 3, n * 4, n * 5, n * 6]; if (n == 0) throw 'deep'; return f(n - 1) + a[1]; } "
    "function g(n) { var b = [n, n]; return b[0] + b[1]; } var r = []; for (k in 0...3) { try { r.push(f(250 + k)); } catch (e:String) { r.push(e + k + g(k)); } } r.push(g(5)); r",
    "function key(v) { var t = [v, v * 2]; for (i in 0...1) t[0] += i; return t[1] - t[0]; } function order(a, b) return key(a) - key(b); "
    "function f(n) { var a = [n + 2, n, n + 1]; a.sort(order); return a; } function g(n) return [f(n), f(n + 1)]; g(1)",
    "function mk(n) { var k = n * 2; return function(m) return k + m + n; } function f(n) return n == 0 ? mk(1) : f(n - 1); var h = f(50); [h(1), h(2)]"));

// A range loop whose body is one compound assignment runs its passes in place while the target
// is a local number and the operand a number, and steps through the body otherwise: other
// operators, targets that are globals, final, not yet numbers or turning into text, operands that
// are globals, text or unknown, the loop variable as target, loops in function bodies.
// Object literals: fields in the order written, a name given twice keeping its first place and
// last value, more fields than a record searches in order, and fields set or added afterwards.
INSTANTIATE_TEST_SUITE_P(ObjectLiterals, SameValueAsTheTreeWalk, testing::Values(
    "var o = {b: 1, a: 'x', c: [2]}; o.d = o.a + o.b; o.b = 5; [o, o.c[0]]",
    "var o = {a: 1, b: 2, a: 3}; o.a += 10; [o, {x: 1, x: 2, x: 3}]",
    "var o = {f1: 1, f2: 2, f3: 3, f4: 4, f5: 5, f6: 6, f7: 7, f8: 8, f9: 9, f10: 10, f11: 11, f12: 12, f13: 13, f14: 14, "
    "f15: 15, f16: 16}; o.f17 = 17; o.f3 = -3; [o, o.f16 + o.f17 + o.f1 + o.f3]",
    "var o = {f1: 1, f2: 2, f3: 3, f4: 4, f5: 5, f6: 6, f7: 7, f8: 8, f9: 9, f10: 10, f11: 11, f12: 12, f13: 13, f14: 14, "
    "f15: 15, f16: 16, f17: 17, f1: 18}; o.f3 = -3; [o, o.f17 + o.f1 + o.f3]",
    "var r = []; for (i in 0...3) { var o = {i: i, n: {i: i * 2}, s: 'v' + i}; r.push(o.n.i + o.i); r.push(o); } r"));

INSTANTIATE_TEST_SUITE_P(OneStepLoops, SameValueAsTheTreeWalk, testing::Values(
    "var s = 0; for (i in 0...40) s += i; s",
    "var s = 0; for (i in 0...40) s -= i; s",
    "var s = 250; for (i in 0...10) s += i; s",
    "var s = 0.25; for (i in 0...10) s += i; s",
    "var s = -3; for (i in 0...5) s += 1; s",
    "var s = 1; for (i in 1...10) s *= i; var t = 1000; for (i in 1...5) t /= i; var u = 7; for (i in 1...4) u %= 5; [s, t, u]",
    "var s = null; for (i in 0...5) s -= i; s",
    "var s = null; for (i in 0...3) s ?\?= i; s",
    "var s = 'x'; for (i in 0...3) s += i; s",
    "var s = 254; var k = 'z'; for (i in 0...3) s += k; s",
    "g = 2; var s = 0; for (i in 0...5) s += g; s",
    "t = 0; for (i in 0...5) t += i; t",
    "final k = 1; for (i in 0...3) k += i; k",
    "for (i in 0...4) i += 10;",
    "var s = 0; for (i in 0...3) { s += i; } for (i in 3...0) s += 100; s",
    "var s = 0; for (j in 0...3) for (i in 0...4) s += j; s",
    "var s = 0; var r = (for (i in 0...3) s += i); [r, s]",
    "function f(n) { var s = 0; for (i in 0...n) s += i; return s; } var r = [f(10), f(0), f(300)]; r",
    "var s = 0; function f(n) { for (i in 0...n) s += i; return s; } var r = [f(4), f(4), s]; r"));

// A loop over a range it makes walks the range's bounds, evaluated once in order as the range
// checks them; what the body does to its variable, breaks and continues, bounds read from an array
// that the body grows, the ends of the Int range, bounds of other kinds, nested loops begun anew
// with other bounds, recursion, tries inside and around, switches, and ranges and iterators that
// are values of their own (walked live), as the walk has them.
INSTANTIATE_TEST_SUITE_P(RangeLoopsFromTheirBounds, SameAsTheTreeWalk, testing::Values(
    "var k = 0; function lo() { k++; return k; } function hi() { k += 10; return k; } var r = []; "
    "for (i in lo()...hi()) r.push(i); r.push(k); r",
    "var r = []; for (i in 0...5) { i += 10; r.push(i); } r",
    "var r = []; for (i in 0...10) { if (i % 3 == 0) continue; if (i > 7) break; var t = i * 2; r.push(t); } r",
    "var a = [1, 2, 3]; var r = []; for (i in 0...a.length) { a.push(i); r.push(a.length); } r",
    "var r = []; for (i in 2147483645...2147483647) r.push(i); for (i in 5...2) r.push(i); for (i in -2...0) r.push(i); r",
    "var s = 0; for (i in 2147483640...2147483647) s += i; for (i in 0.0...3.0) s += i; s",
    "var r = []; for (i in 0...2.5) r.push(i); r",
    "var r = []; for (i in null...2) r.push(i); r",
    "var r = []; for (i in 0...'3') r.push(i); r",
    "var r = []; var hi = 2; for (k in 0...3) { try { for (i in 0...hi) r.push(i); } catch (e:Dynamic) r.push('caught'); "
    "hi = k == 0 ? 'x' : 3; } r",
    "var s = 0; for (i in 0...6) for (j in i...6) s += j * i; for (i in 0...5) for (j in 0...i) { if (j == 2) continue; var t = j; s += t; } s",
    "function f(n) { var s = 0; for (i in 0...n) s += f(i) + 1; return s; } f(6)",
    "function f(n) { for (i in 0...n) if (i == 3) return i * 100; return -n; } [f(2), f(5)]",
    "var r = []; for (i in 0...4) { try { if (i == 2) throw i; r.push(i); } catch (e:Int) r.push(-e); } "
    "try { for (i in 0...5) { r.push(i); if (i == 3) throw 'x' + i; } } catch (e:String) r.push(e); r",
    "var n = 0; for (i in 0...9) switch (i % 3) { case 0: continue; case 1: n += i; default: if (i > 6) break; n -= 1; } n",
    "var fs = []; for (i in 0...3) { var k = i * 2; fs.push(function() return i + k); } [fs[0](), fs[2]()]",
    "var r = []; for (q in 0...3) for (i in q == 1 ? [7, 8] : q...3) r.push(i); [for (i in 1...4) i * 2].concat(r)",
    "var it = 0...3; var r = []; for (i in it) r.push(i); for (i in it) r.push(i); var u = 0...6; for (i in u) { r.push(i); u.max = 4; } r",
    "var m = ['a' => 1, 'b' => 2]; var r = []; for (q in 0...2) { for (k in m.keys()) r.push(k + q); for (v in m) r.push(v * q); } r",
    "var r = []; for (i in 0...3) { r.push(i); }\nfor (j in 1...'a') r.push(j);"));

// The same with the host: the locals read and written by name in the passes, the range operator
// replaced in the table before a loop begins, a native call that runs the interpreter in a pass.
INSTANTIATE_TEST_SUITE_P(RangeLoopsFromTheirBoundsWithTheHost, SameWithTheHost, testing::Values(
    "var r = []; for (i in 0...4) { r.push(self.locals['i'].r); if (i == 1) self.locals['i'].r = 2; r.push(i); } r",
    "var r = []; for (k in 0...3) { if (k == 1) self.binops.set('...', self.binops.get('+')); "
    "try { for (i in 0...2) r.push(i); } catch (e:Dynamic) r.push('no iterator'); } r",
    "var r = []; for (i in 0...3) r.push(hostCall(function() { var s = 0; for (j in 0...i) s += j + i; return s; })); r",
    "var r = []; for (i in 0...3) { var t = i; r.push(hostCall(function() return self.declared.length)); } r"));

// A comparison that an if, a while or a do-while branches on makes the branch itself: every
// comparison, operands that are not both Int, comparisons of calls (checked before their operands),
// conditions of loops and of values.
INSTANTIATE_TEST_SUITE_P(ComparisonsThatBranch, SameValueAsTheTreeWalk, testing::Values(
    // (steps of other kinds whose flags share a comparison's bits: a safe method call, a safe field)
    "var o = {f: function(a, ?b, ?c) return [a, b, c], x: 3}; var n = null; [o?.f(5), o?.f(5, 2, 1), n?.f(1), o?.x, n?.x]",
    "var r = []; for (i in 0...6) { if (i < 3) r.push('lt'); if (i >= 4) r.push('ge'); if (i == 2) r.push('eq'); "
    "if (i != 5) r.push('ne'); if (i <= 1) r.push('le'); if (i > 4) r.push('gt'); } r",
    "var r = []; for (x in [1.5, 2, 2.0, 3, 'a', null]) { if (x < 2) r.push('<'); else r.push('!'); if (x == 2) r.push('='); } r",
    "var r = []; var s = 'b'; for (t in ['a', 'b', 'c']) { if (t < s) r.push(t); if (t != s) r.push(0); } r",
    "var n = 0; while (n < 5) n++; var m = 10; do m -= 3 while (m > 0); var k = 0; while (k != 3) k++; [n, m, k]",
    "var k = 0; function f(x) { k++; return x; } var r = []; for (i in 0...4) if (f(i) + 1 < 3) r.push(i); [r, k]",
    "var a = 1; var r = if (a < 2) 'y' else 'n'; var t = a >= 2 ? 1 : 0; [r, t]",
    "function f(n) { if (n < 2) return n; return f(n - 1) + f(n - 2); } var r = [f(0), f(1), f(2), f(10), f(1.5), f(-1)]; r"));

// A sum, difference or comparison of a name and an Int constant: of locals, parameters and
// globals holding Ints (past the small ones, negative), Floats, text and null, branching or not.
INSTANTIATE_TEST_SUITE_P(NamesAndIntConstants, SameValueAsTheTreeWalk, testing::Values(
    "function f(n) { var r = [n + 1, n - 1, n + 300, n - -5, n < 2, n <= 2, n > 2, n >= 2, n == 2, n != 2]; return r; } "
    "var r = [f(2), f(255), f(-2147483647), f(2.5), f('2'), f(null)]; r",
    "var g = 7; function f(n) { var k = n; if (k < 3) return g - 1; return k > 8 ? k + 2 : g + 1; } var r = [f(1), f(5), f(9), f(0.5)]; r"));

// Products and remainders of two Ints in a step of their own (a name and a constant, two names, two
// registers): negative operands, a divisor of 0 (NaN) and of -1, the least Int, products past the
// Ints (Floats), operands that are no Ints; results a call, a return or a field's store takes at once.
INSTANTIATE_TEST_SUITE_P(IntProductsAndRemainders, SameValueAsTheTreeWalk, testing::Values(
    "var r = []; for (i in -3...4) { var j = i - 1; r.push(i % 3); r.push(i * 3); r.push(i % j); r.push(i * j); "
    "r.push(j % -1); r.push(i % 0); r.push(i * -2147483647); } r",
    "var big = 2147483647; var least = -2147483647 - 1; var one = -1; var r = [big * 2, big * big, least % one, least * one, "
    "least % 2, big % least, 7 % least, 0 % 5, least * 1, least % big]; r",
    "var x = 2.5; var n = null; var t = '4'; var r = [x % 2, x * 2, 5 % x, 3 * x, x * x, x % x]; r.push(t * 2); r.push(t % 3); r",
    "function f(n) return n; var r = []; for (i in -2...5) { r.push(f(i) % f(3)); r.push(f(i) * f(i)); r.push(f(i) % f(0)); } r",
    "function g(n) return n + 1; function h(n) return n % 3; function k(a, b) return a * b; var o = {v: 0, w: 0}; var r = []; "
    "for (i in 0...5) { r.push(g(i * 2)); r.push(g(i % 2)); r.push(h(i)); r.push(k(i, i - 3)); o.v = i % 4; o.w = i * 5; } "
    "r.push(o.v); r.push(o.w); r"));

INSTANTIATE_TEST_SUITE_P(IntProductsAndRemaindersWithTheHost, SameValueWithTheHost, testing::Values(
    "function f(n) return n; var r = []; for (i in 0...6) { r.push(i % 4); r.push(i * 2); r.push(f(i) % f(4)); "
    "if (i == 2) { self.binops.set('%', self.binops.get('-')); self.binops.set('*', self.binops.get('+')); } "
    "if (i == 4) self.initOps(); } r",
    "function m(a, b) { if (a == 3) self.binops.set('%', self.binops.get('+')); return a % b; } var r = []; "
    "for (i in 0...6) r.push(m(i, 4)); self.initOps(); r.push(m(1, 4)); r"));

// Sums of numbers that are not both Int: whole results from -1 to 255 are Ints, others Floats,
// infinities and NaN included.
INSTANTIATE_TEST_SUITE_P(SumsOfNumbers, SameValueAsTheTreeWalk, testing::Values(
    "function add(a, b) return a + b; var r = [add(1.5, 1.5), add(255.5, 0.5), add(-0.5, -0.5), add(-1.5, 0), add(300, 0.25), "
    "add(1e308, 1e308), add(0.1, 0.2), add(2, 254.0), add(-1e308, 1e308)]; r",
    "var s = 0.5; var k = 2; for (i in 0...3) { var t = s + k; s = t + i; } var u = k + 0.0; [s, u]"));

// Arithmetic of numbers made in its register: products and quotients of Ints and of other numbers,
// differences of numbers not both Int, compound updates of fields by values that are no leaves;
// whole results from -1 to 255 are Ints, others Floats, infinities and NaN included.
INSTANTIATE_TEST_SUITE_P(ArithmeticOfNumbers, SameValueAsTheTreeWalk, testing::Values(
    "var o = {a: 300.5, b: 2, z: 0}; var r = []; for (i in 0...4) { r.push(o.a * o.b); r.push(o.a - i * 1.5); r.push(o.b / (i + 1)); "
    "r.push(i * 3 * 100); r.push(i - 0.5 + 1); r.push(o.b * -0.5); r.push(i / o.z); r.push(o.z / o.z); r.push(1e308 * (i + 1)); } r",
    "var p = {x: 0.5, y: 1000, vx: 1.5, vy: -2}; for (i in 0...5) { p.x += p.vx * i; p.y -= p.vy / 4; p.x *= 1 + 0; p.y /= 1; } "
    "var r = [p.x, p.y]; r",
    "var o = {t: 'a', n: 2}; var r = []; for (i in 0...3) { o.n = o.n * 2.5 - i; r.push(o.t * 2); r.push(o.n - 'b'); r.push(null * 3); } r"));

// Every operator of numbers on Ints and Floats, as operations, compound assignments of locals,
// fields and elements, with the ends of the Int range, zero, negative numbers, NaN and the
// infinities: remainders of whole numbers in 32-bit integers, products past 2^53, shifts past 31.
INSTANTIATE_TEST_SUITE_P(OperatorsOfNumbers, SameValueAsTheTreeWalk, testing::Values(
    "var xs = [7, -7, 0, 1, -1, 2147483647, -2147483648, 3.5, -2.25, 46341, 1e300]; var ys = [3, -3, 0, 1, -1, 31, 33, 2.5, 65536]; "
    "var r = []; for (x in xs) for (y in ys) r.push([x % y, x * y, x / y, x & y, x | y, x ^ y, x << y, x >> y, x >>> y]); r",
    "var r = []; for (x in [7, -7, 2147483647, -2147483648, 3.5, 0]) for (y in [3, -1, 0, 2.5]) { var a = x; a %= y; var b = x; "
    "b *= y; var c = x; c &= y; var d = x; d |= y; var e = x; e ^= y; var f = x; f <<= y; var g = x; g >>= y; var h = x; h >>>= y; "
    "r.push([a, b, c, d, e, f, g, h]); } r",
    "var o = {v: 0}; var a = [0]; var m = ['v' => 0]; var r = []; for (x in [9, -9, 2147483647, 1.5]) { o.v = x; o.v %= 4; "
    "o.v *= 3; a[0] = x; a[0] %= 4; a[0] <<= 2; m['v'] = x; m['v'] &= 5; m['v'] |= 2; r.push([o.v, a[0], m['v']]); } r",
    "var nan = 0 / 0; var inf = 1 / 0; var r = [nan % 2, 5 % nan, inf % 3, 5 % inf, nan & 1, inf | 0, -inf >> 1, "
    "2147483648.0 | 0, -2147483649.0 & -1, 4294967296.0 ^ 1, nan < 1, nan == nan, nan != nan, -0.0 % 5, 0 * -1, -(0)]; r",
    "var s = 0; for (i in 0...200) { s += i % 8; s += i & 7; s = s + i * 3; s = (s * 7 + i * 3 + (i >> 2 & 15)) % 100003; } s"));

// Arithmetic of two operators and more made in one step, in every form (a op b op c both ways,
// longer, with negations and complements), as values, stored into locals, parameters, captured and
// final names, globals and by compound assignments: of Ints, Floats and both, of fields of records
// and what is no number (text, null, a missing field, a global, an unknown name), with results of
// each kind (Ints past 255 as Floats, negative zeros, truths), and the operators replaced between
// passes.
INSTANTIATE_TEST_SUITE_P(ArithmeticInOneStep, SameValueAsTheTreeWalk, testing::Values(
    "var r = []; for (x in [3, 2.5, -1, 300, 0]) { var y = x + 1; r.push(x * 2 + y); r.push(x - y * 3); r.push((x + y) * (x - y)); "
    "r.push(x % 4 + (y & 3)); r.push(-x * y + ~y); r.push(x / 2 - y / 4); r.push(x * 0 * -1); r.push(x + y < 10); "
    "r.push((x << 2) | (y >> 1) ^ 5); r.push(x * y > y * 2); } r",
    "var o = {a: 2, b: 0.5}; var r = []; for (i in 0...4) { var s = i * 2 + o.a; s += o.b * i; s -= i % 3 - o.a; o.a = o.a * 2 + 1; "
    "r.push(s); r.push(o.a); } r",
    "function f(a, b) { var t = a * b + a; t += b * 2 - a; a = a + b * 3; return [t, a, a * 2 - b]; } "
    "var r = [f(1, 2), f(2.5, -1), f(300, 255)]; r",
    "var k = 5; var g = function(x) { k = k * 2 + x; k -= x * 3 + 1; return k; }; var r = [g(1), g(2), k]; r",
    "final c = 3; c = c * 2 + 1; c += c * 2; var r = [c]; g1 = 4; g1 = g1 * 3 + 1; g1 += g1 % 5 * 2; r.push(g1); r",
    "var r = []; for (x in ['a', null, true, [1]]) { var y = 2; r.push(x + y * 2); r.push(y * 2 + x); } r",
    "var o = {a: 1}; var r = []; r.push(o.a * 2 + o.b); r.push(o.b + o.a * 2); var s = 1; s += o.a + 2; r.push(s); r",
    "var s = 0; var t = 1.5; for (i in 0...50) { s = s + i * 3 - (i >> 1); t = t * 0.5 + i / 4; } var r = [s, t]; r",
    "var s = 0; for (i in 0...30) { s += i & 7 | 1; s += i % 5 * 2; s = (s * 7 + i * 3 + (i >> 2 & 15)) % 1009; } s"));

INSTANTIATE_TEST_SUITE_P(ArithmeticInOneStepWithTheHost, SameValueWithTheHost, testing::Values(
    "var r = []; for (i in 0...4) { if (i == 2) self.binops.set('*', self.binops.get('+')); if (i == 3) self.initOps(); "
    "var s = i * 3 + 1; s += i * 2 - 1; r.push(s); r.push(i * 2 < 5); } r",
    "var d = dials(); var o = {x: 1.5}; var r = []; for (i in 0...3) { d.i32 = i * 2 + 1; r.push(d.i32 * 2 + o.x); "
    "r.push(o.x * 2 - d.i32); } r"));

// Arithmetic outside a body's loops, whose full steps wait for the tree's first run that makes no
// number: as a value, an initialiser, a store, a compound assignment, a condition and a return,
// giving way at a function's first call or a later one (the calls after it run a program made
// again), in frames of a recursion that are still running the program made first, at the top
// level, inside a try and failing there; and trees reading locals declared as texts, which have
// their full steps at once.
INSTANTIATE_TEST_SUITE_P(ArithmeticOutsideLoops, SameValueAsTheTreeWalk, testing::Values(
    "function f(a, b, c) return a + b * 2 + c; var r = [f(1, 2, 3), f('x', 2, 3), f(1, 2, 3), f(1.5, 2, 'y')]; r",
    "function g(x) { var y = x + 1 + x; var z = y; z = x + y + 1; z += x + 2; if (x + 1 == 'a1') z += 'eq'; return [y, z, x * 2 - 1 < 9]; } "
    "var r = [g(2), g('a'), g(3), g('a')]; r",
    "function h(n, s) { if (n == 0) return s + s + 1; var t = h(n - 1, n == 2 ? 'q' : s); return t + n * 2 + n; } var r = [h(3, 1), h(3, 1), h(1, 2)]; r",
    "var a = ['x'][0]; var b = a + a + 1; var c = b + a + 2 < 'y'; var d = 2; d = d * 3 + a; [b, c, d]",
    "var t = 'T'; var u = t + 1 + t; function f(a) { var w = 'w' + a; return [a + 1 + a, w + a + a, (a + a * 2) + ':']; } var r = [u, f(1), f(2)]; r",
    "function f(o) { try { return o.a * 2 + 1; } catch (e:Dynamic) { return 'caught'; } } var r = [f({a: 2}), f(null), f({a: 3}), f({a: 'z'})]; r",
    "var k = 2; var g = function(x) { k = k * 2 + x; return k + x - 1; }; var r = [g(1), g('s'), g(2), k]; r"));

INSTANTIATE_TEST_SUITE_P(ArithmeticOutsideLoopsFailing, SameAsTheTreeWalk, testing::Values(
    "function f(o) return o.a * 2 + 1; var r = [f({a: 1})]; r.push(f(3)); r",
    "function f(x) { var y = x * 2 + 1; return y; } var r = [f(1)]; r.push(f(missing)); r",
    "var s = 1; s += q * 2 + 1; s"));

INSTANTIATE_TEST_SUITE_P(ArithmeticOutsideLoopsWithTheHost, SameValueWithTheHost, testing::Values(
    "function f(a) return a * 4 + 1; var r = [f(3)]; self.binops.set('*', self.binops.get('+')); r.push(f(3)); self.initOps(); "
    "r.push(f(3)); r",
    "var d = dials(); d.i32 = 3; var o = {x: 1.5}; var s = d.i32 * 2 + o.x; var t = o.x * 2 - d.i32; [s, t]"));

// Names and fields of records stepped by ++ and --, prefix and postfix: locals in registers,
// parameters, captured and final locals, globals, fields of local and global records and of
// records a call gives; Ints at the ends of their range and past 255 (Floats), Floats, negative
// zeros, NaN, text, null, truths and missing fields; the value taken or not.
INSTANTIATE_TEST_SUITE_P(NumbersStepped, SameValueAsTheTreeWalk, testing::Values(
    "var xs = [0, -1, 255, 254, 256, 2147483647 & 2147483647, -2147483648, 0.5, -0.5, -1.5, 0 / 0, 1e300, 1 / 0]; var r = []; "
    "for (x in xs) { var a = x; var b = x; var c = x; var d = x; r.push([a++, a, ++b, b, c--, c, --d, d]); } r",
    "var xs = [7 | 0, 1000 & 1023, 2.5, 'a', null, true]; var r = []; for (x in xs) { var a = x; a++; var b = x; --b; "
    "var o = {v: x}; o.v++; --o.v; r.push([a, b, o.v, o.v++, ++o.v]); } r",
    "g = 254; var p = {n: 1000 & 1023, f: 0.25}; function f(k) { k++; g++; p.n--; ++p.f; var c = 0; "
    "var h = function() return c++; h(); h(); return [k, g, p.n, p.f, c, h()]; } var r = [f(1), f(255), f(2.5)]; r",
    "function mk() return {n: 1}; var o = {n: 1}; var r = []; for (i in 0...3) { var q = mk(); r.push(q.n++); r.push(mk().n++); "
    "o.n++; o.q++; r.push(o.n); r.push(o.q); } r",
    "var w = 0; var r = []; while (w < 3) { var t = 0; do { t++; w++; } while (t < 2); r.push([t, w]); } r"));

INSTANTIATE_TEST_SUITE_P(NumbersSteppedFailing, SameAsTheTreeWalk, testing::Values(
    "final k = 1; var r = [k]; k++; r.push(k); r",
    "var o = null; var r = []; r.push(o?.n++); o.n++; r",
    "var o = {n: 1}; var r = []; try { o.n++; var u = null; u.n++; } catch (e:Dynamic) { r.push(o.n); o.n++; } r.push(o.n); r"));

// The same where native code changes what the step finds between passes and inside the steps
// around it: a local's value and record set by name, a global rebound to a text or a map, a
// record's field made a text or removed, the operators of numbers replaced.
INSTANTIATE_TEST_SUITE_P(NumbersSteppedWithTheHost, SameValueWithTheHost, testing::Values(
    "var r = []; var x = 1; for (i in 0...4) { x++; if (i == 1) self.locals.get('x').r = 'a'; if (i == 2) self.locals.get('x').r = 2.5; "
    "r.push(x); } r",
    "g = 1; p = {n: 1}; var r = []; for (i in 0...4) { g++; p.n++; if (i == 1) { self.variables.set('g', 'x'); "
    "self.variables.set('p', ['n' => 5]); } if (i == 2) self.variables.set('p', {n: 0.5}); r.push([g, p.n]); } r",
    "var o = {n: 1}; var r = []; for (i in 0...4) { o.n++; if (i == 0) hostSet(o, 'n', 'b'); if (i == 1) drop(o, 'n'); "
    "if (i == 2) hostCall(function() o.n = 7); r.push(o.n); } r",
    "var x = 1; var o = {n: 1}; var r = []; for (i in 0...3) { if (i == 1) self.binops.set('+', self.binops.get('-')); x++; o.n++; "
    "r.push([x, o.n]); } self.initOps(); r",
    "var d = dials(); var r = []; for (i in 0...3) { d.i32++; r.push(d.i32); } r"));

// A Binary whose value a return gives makes the return itself: at the body's end and inside an
// if, with declarations the body takes back, of numbers, text and unknown names, and as the
// value of a top level; a body's declarations are taken back to where its run began.
INSTANTIATE_TEST_SUITE_P(ReturnsOfBinaries, SameValueAsTheTreeWalk, testing::Values(
    "function f(a, b) return a * b; function g(a) { if (a > 2) return a - 0.5; return a + 'x'; } var r = [f(3, 4), f(300, 2), g(1), g(5)]; r",
    "function f(n) { var m = n * 2; { var k = m; m = k + 1; } return m / 4; } function g(n) { var t = n; t + 1; } var r = [f(3), g(1), g(300)]; r",
    "function f(n) { var m = n; if (m > 1) { var q = m; return q * m; } return m - 1; } var r = [f(3), f(1)]; r",
    "function f(s) return s + 1; function g(o) return o == null; var r = [f('a'), f(2.5), g(null), g(1)]; r",
    "var a = 3; var b = 4; a * b",
    "var a = 3; var b = 4; return a * b;",
    "var a = 3; if (a > 1) { var b = a; return b * 2; } a",
    "var s = 0; for (i in 0...3) { var k = i; s += k; } s - 1"));

// A return of a conditional expression returns from each arm, and a call of a name on names and
// constants reads them in its own step: arms of names, constants, calls and nested conditionals,
// in a loop; arguments that are locals, globals, text, unknown to the callee's parameters (too
// few, optional), a callee that changes them or is changed by a call, host functions.
INSTANTIATE_TEST_SUITE_P(ConditionalReturnsAndCallsOnNames, SameValueAsTheTreeWalk, testing::Values(
    "function f(n) return n < 2 ? n : f(n - 1) + f(n - 2); function g(n) { return n > 0 ? 'p' : n == 0 ? 0 : -n; } "
    "var r = [f(10), g(1), g(0), g(-2.5)]; r",
    "function f(n) { for (i in 0...n) if (i == 2) return i > 1 ? i : null; return n < 0 ? n : 'none'; } var r = [f(5), f(1), f(-1)]; r",
    "function f(a) { var k = a * 2; return a ? k : a; } var r = [f(3), f(0), f(null)]; r",
    "function add(a, b) return a + b; var s = 0; var k = 'x'; for (i in 0...3) s = add(s, i); var r = [s, add(k, 1), add(k, s), add(1, 2)]; r",
    "function f(a, ?b) return b == null ? a : b; function g() return 7; var r = [f(1), f(1, 2), f(g()), g()]; r",
    "var x = 1; function set(v) { x = v; return v; } function pair(a, b) return [a, b]; var r = [pair(x, set(5)), pair(x, x), set(x)]; r",
    "function f(a, b) return a; function h(a, b) { f = function(a, b) return b; return 0; } var r = [f(1, 2), h(1, 2), f(1, 2)]; r",
    "var k = 3; trace(k); trace(k, 'a'); function f() { var q = 2; trace(q, k); return q; } f() + k"));

// A sum, difference or comparison of two registers (the values of calls) or of two names: Ints,
// sums past the Int range, other numbers, text and null, comparisons that branch and results that
// return, names that are globals or unknown.
INSTANTIATE_TEST_SUITE_P(BinariesOfRegistersAndNames, SameValueAsTheTreeWalk, testing::Values(
    "function f(n) return n; var r = [f(3) + f(4), f(3) - f(10), f(2) < f(3), f(3) == f(3), f(2) != f(3), f(4) >= f(4), "
    "f(1.5) + f(2), f('a') + f(1), f(null) == f(null), f(2147483647) + f(1), f(-2147483647) - f(5), f(200) + f(100)]; r",
    "function f(n) return n; function g(a, b) { if (f(a) < f(b)) return 'lt'; return f(a) >= f(b) ? 'ge' : 'x'; } "
    "function h(a, b) return f(a) - f(b); var r = [g(1, 2), g(2, 1), g(1.5, 1), g('b', 'a'), h(7, 2), h(0.5, 2), h(null, 1)]; r",
    "var k = 2.5; function p(a, b) return a + b; function q(a, b) { if (a < b) return a - b; return b + k; } "
    "function u(a) return a + missing; var r = [p(1, 2), p(300, 0.5), p(1.5, 2.5), p(-1, -0.5), p(2147483647, 1), p('a', 1), "
    "p(null, 1), q(1, 2), q(2, 1), q(0.5, 0.25), q('a', 'b')]; try { u(1); } catch (e:Dynamic) { r.push('caught'); } r",
    // Each comparison of two Ints, branching and as a value, with the first less than, equal to
    // and greater than the second, the extremes of the range among them.
    "function c(a, b) { var s = ''; if (a == b) s += 'e'; if (a != b) s += 'n'; if (a >= b) s += 'g'; if (a <= b) s += 'l'; "
    "if (a > b) s += 'G'; if (a < b) s += 'L'; return [s, a == b, a != b, a >= b, a <= b, a > b, a < b]; } var r = []; "
    "for (p in [[1, 2], [2, 2], [3, 2], [-2147483647, 2147483647], [2147483647, -2147483647], [-1, -1]]) r.push(c(p[0], p[1])); r"));

// A sum, difference or comparison whose first operand is no leaf makes its value in that operand's
// register: nested operations of names and calls, text and null, a second operand that changes
// what the first was made from, in loops and in returns of a body.
INSTANTIATE_TEST_SUITE_P(ResultsInTheFirstOperandsRegister, SameValueAsTheTreeWalk, testing::Values(
    "function f(n) return n; var a = 3; var r = [(a + 1) * (a - 1), f(2) * f(3) - f(4) * f(5), (f(1) + f(2)) + (f(3) + f(4)), "
    "f('x') + f(1) + f(null), ((a)) + 1, (f(2) < f(3)) == true, (a - f(1)) / (f(4) - a), -a + f(2)]; r",
    "var a = 1; function g() { a = 10; return 1; } var r = (a + 0) + g(); var s = 0; for (i in 0...5) s = (s + i) * 2; [r, a, s]",
    "function h(n) { if (n < 1) return 'h'; return (h(n - 1) + n) + (n * 2 < 3); } h(3)"));

// The slots of a call's frame, set at once when the parameters are the body's first names in
// order and one by one otherwise: parameters named later or never, bodies of more names than that
// covers, no parameters, captured locals, globals found by a caller of the same body, and closures
// of one body with the same or other parameters.
INSTANTIATE_TEST_SUITE_P(FrameSlotsOfEachLayout, SameValueAsTheTreeWalk, testing::Values(
    "var k = 5; function f(a, b) return a - b + k; function g(a, b) return b - a; function h(a, b) return a * 2; "
    "var r = [f(1, 2), g(1, 2), h(3, 4), f(g(1, 2), h(1, 0))]; r",
    "var k = 1; function f(n) { var a = n; var b = a + k; var c = b * 2; return n < 1 ? c : f(n - 1) + c; } "
    "function z() return k * 3; var r = [f(3), z(), f(0)]; r",
    "function mk(k) { return function(a) return a < 1 ? k : a + k; } var p = mk(2); var q = mk(10); var r = [p(1), q(1), p(0), q(0)]; r",
    "var fs = []; for (i in 0...3) fs.push(function(a, b) return a * i + b); var r = []; for (f in fs) r.push(f(2, 1)); r",
    "var k = 2; function f(n) return n < 1 ? k : f(n - 1) * k; var r = [f(3)]; k = 3; r.push(f(2)); f = function(n) return n; "
    "r.push(f(5)); r"));

// The names a function captured are its records (shared with the code that declared them) from
// its frame's start: written by the function and read outside it, changed outside between calls,
// hidden by a parameter or by a local declared later, left null by a block that ended, made by a
// host call in the middle, one body's closures of the same and of other captured names in turn,
// a local function calling itself, names neither captured nor parameters.
INSTANTIATE_TEST_SUITE_P(CapturedLocals, SameValueAsTheTreeWalk, testing::Values(
    "function mk() { var n = 0; var inc = function(d) { n += d; return n; }; var get = function() return n; return [inc, get]; } "
    "var p = mk(); var q = mk(); var r = [p[0](2), p[0](3), p[1](), q[0](1), p[1](), q[1]()]; r",
    "var base = 1; var f = function(a) return a + base; var r = [f(1)]; base = 10; r.push(f(1)); base = 'b'; r.push(f(1)); r",
    "var k = 1; function f(k) { k += 1; return k; } function g(a) { var m = k; var k = a * 3; return [m, k]; } var r = [f(5), g(2), k]; r",
    "var n = 1; function f(d) { n += d; trace(n); n = n * 2; return n; } var r = [f(1), f(2), n]; r",
    "{ var gk = 1; } gk = 4; function f(a) return a + gk; var fs = [f]; { var gk = 9; fs.push(function(a) return a + gk); } "
    "var r = [fs[0](1), fs[1](1), gk]; r",
    "function mk(flag) { if (flag) { var extra = 1; } var v = flag ? 10 : 20; var w = flag ? 1 : 2; return function(a) return a + v * w; } "
    "var f = mk(true); var g = mk(false); var s = 0; for (i in 0...3) s += f(i) * 100 + g(i); s",
    "function mk(v) { var w = v * 2; return function(a) { w += a; return w + v; }; } var f = mk(1); var g = mk(5); "
    "var r = []; for (i in 0...3) { r.push(f(i)); r.push(g(i)); } r",
    "function outer(n) { function inner(k) return k < 1 ? 0 : inner(k - 1) + k; return inner(n); } var r = [outer(4), outer(2)]; r",
    "var g = function(a) return a * 2; var f = function(a) return g(a) + 1; var r = [f(1)]; g = function(a) return a * 3; "
    "r.push(f(1)); r",
    "var k = 1; gl = 5; function f(a) return a + k + gl; var r = [f(1)]; gl = 7; k = 2; r.push(f(1)); r"));

// A frame of a function that captured locals sets each slot from the layout found once for its
// names: parameters that are not the body's first names or come in another order, more names than
// four, a parameter and a later declaration hiding a captured name, captured records replaced by
// the function's own callee while it runs, one body's closures over captured locals in other places
// called in turn, a captured record left null, recursion through a captured name.
INSTANTIATE_TEST_SUITE_P(FramesOfCapturingFunctions, SameValueAsTheTreeWalk, testing::Values(
    "var k = 10; function f(a, b) return k + b - a; function g(a, b) { var t = k; return b * t + a; } "
    "function h(b, a) return [a, b, k]; var r = [f(1, 2), g(3, 4), h(5, 6), f(g(1, 1), 0)]; r",
    "var p = 1; var q = 2; var s = 3; function f(a, b) { var c = a + p; var d = b + q; var e = c * d + s; p += 1; "
    "return [a, b, c, d, e, p, q, s]; } var r = [f(1, 2), f(3, 4), p]; r",
    "var a = 1; var k = 2; function f(a, b) { var m = k + a; var k = b * 3; return [m, k, a]; } var r = [f(5, 6), f(7, 8), a, k]; r",
    "function mk() { var n = 1; var bump = function() { n = n * 10; return 0; }; "
    "return function(d) { var before = n; bump(); var after = n; n = n + d; return [before, after, n]; }; } "
    "var f = mk(); var g = mk(); var r = [f(1), g(2), f(3)]; r",
    "function mk(flag) { if (flag) { var u = 1; } var x = flag ? 5 : 7; return function(a) return a * 100 + x; } "
    "var f = mk(true); var g = mk(false); var r = []; for (i in 0...3) { r.push(f(i)); r.push(g(i)); } r",
    "function mk(first) { var n = first; var m = 0; if (first > 1) { var w = first * 2; m = w; } "
    "return function(a, b) { n += a; return [n, m, b]; }; } var f = mk(1); var g = mk(5); "
    "var r = []; for (i in 0...3) { r.push(f(i, 'f')); r.push(g(i, 'g')); } r",
    "function outer(n) { var acc = 0; function walk(k) { acc += k; return k < 1 ? acc : walk(k - 1); } return walk(n); } "
    "var r = [outer(4), outer(1)]; r",
    // Callees that only the name they are called by holds, replaced by their own run; callees in
    // a register or an element, which the general call's steps take.
    "function mk() { var g = null; g = function(n) { g = function(m) return m * 100; return n + 1; }; "
    "var a = g(1); return [a, g(2)]; } var h = null; h = function(n) { h = null; return [n, 'h']; }; var r = [mk(), h(3), h]; r",
    "var fs = [function(a) return a + 1, function(a) return a * 2]; var r = []; for (i in 0...3) { r.push(fs[i % 2](i)); "
    "r.push((i > 0 ? fs[0] : fs[1])(i)); } r"));

// Maps read and written at constant keys, each site taking the entry where it last found its key
// while the map's keys stay as they were: the map's entries removed, added and moved, maps of
// other layouts and kinds and other values at the same site, keys alike in size and first byte, a
// map large enough to be indexed, keys made at run time equal to the constants, maps cleared and
// refilled in another order, copied, or made anew each pass with the same or other keys.
INSTANTIATE_TEST_SUITE_P(MapsAtConstantKeys, SameValueAsTheTreeWalk, testing::Values(
    "var m = ['a' => 1, 'b' => 2, 'c' => 3]; var r = []; for (i in 0...6) { if (i == 2) m.remove('a'); if (i == 3) m.set('a', 9); "
    "if (i == 4) m = ['c' => 5, 'b' => 6]; m['b'] = m['b'] + 1; m['c'] += 2; r.push(m['b']); r.push(m['c']); r.push(m['a']); } r",
    "var ms = [['x' => 1, 'y' => 2], ['y' => 3, 'x' => 4], [1 => 5], {x: 6}, [[1] => 7]]; var r = []; "
    "for (k in 0...2) for (m in ms) r.push(m['x']); r",
    "var m = ['k' => 0]; for (i in 0...3) { m['n' + i] = i; m['k'] = m['k'] + m['n' + i]; m['z'] = i; } var r = [m['k'], m['n2'], m['z'], m]; r",
    "var m = ['a' => 0]; for (i in 0...20) m['k' + i] = i; var s = 0; for (i in 0...3) { m['k5'] = m['k5'] + 1; s += m['k19'] + m['a']; "
    "m.remove('k0'); m.remove('k' + (10 + i)); } var r = [s, m['k5'], m['k0'], m['k12']]; r",
    "var m = ['ab' => 1, 'ac' => 2]; var r = []; for (i in 0...3) { r.push(m['ac']); m.remove('ab'); m.set('ab', 7 + i); r.push(m['ab']); } r",
    "var a = [1, 2]; var m = ['0' => 'z']; var r = []; for (c in [a, m]) { c[0] = 5; r.push(c[0]); } r",
    "var k = 'hi' + 'ts'; var m = [k => 1, 'x' => 0]; var r = []; for (i in 0...4) { m['hits'] += 1; m[k] = m[k] * 2; "
    "if (i == 1) { m.remove(k); m[('h' + 'its')] = 10; } r.push(m['hits']); r.push(m[k]); } r",
    "var m = ['a' => 1, 'b' => 2]; var r = []; for (i in 0...5) { if (i == 1) m.clear(); if (i == 2) { m['b'] = 3; m['a'] = 4; } "
    "if (i == 3) m = m.copy(); r.push(m['a']); m['b'] = m['a']; r.push(m['b']); } r",
    "var r = []; for (i in 0...6) { var m = i % 3 == 0 ? ['a' => i, 'b' => 1] : i % 3 == 1 ? ['b' => i, 'a' => 2] : ['a' => -i]; "
    "r.push(m['b']); m['b'] = m['a']; r.push(m['b']); r.push(m['a']); } r"));

// Elements read and written in one statement, found once and changed where they are: maps of
// each kind and arrays, at constant keys and keys names hold, by every form of the update and
// with the element on either side of the operator; a key or an element of another kind, an
// element missing or out of range, Ints past their range; entries removed, added, moved and
// cleared between the updates and the map made anew; one site over arrays and maps of each kind.
INSTANTIATE_TEST_SUITE_P(ElementsUpdatedInPlace, SameValueAsTheTreeWalk, testing::Values(
    "var s = ['a' => 1, 'b' => 2.5]; var n = [3 => 1, 7 => 0]; var a = [1, 2, 3]; var k = 'b'; var j = 7; var i = 2; var r = []; "
    "for (p in 0...4) { s['a'] = s['a'] + p; s[k] = 1.5 * s[k]; s['a'] -= 1; s[k]++; n[3] = n[3] * 2; n[j] += p; --n[j]; "
    "a[i] = a[i] - 1; a[0] = 10 - a[0]; a[1] *= 3; a[i]++; r.push(s['a']); r.push(s[k]); r.push(n[3]); r.push(n[j]); "
    "r.push(a.copy()); } r",
    "var m = ['a' => 7, 'b' => 2]; var r = []; for (p in 0...3) { m['a'] %= 4; m['b'] <<= 2; m['b'] = m['b'] >> 1; "
    "m['a'] = m['a'] == 3; r.push(m['a']); m['a'] = 5; m['a'] = p < m['a']; r.push(m['a']); m['a'] = 7; r.push(m['b'] / 3); } r",
    "var a = [2147483647, -2147483647, 0.5, 'x', null]; var m = ['t' => 'u', 'f' => 1.5]; var r = []; "
    "for (p in 0...3) { a[0] += 1; a[1] = a[1] - 2; a[2] = a[2] * 3; a[3] += p; a[3]++; a[5] = 1; m['t'] = m['t'] + p; "
    "m['f']++; m['z'] = 'new' + p; a[p + 6]++; } r.push(a); r.push(m); r",
    "var m = ['1' => 1]; var n = [1 => 2]; var r = []; for (p in 0...3) { m[1] += 1; n['1'] = 5; m['1'] = m['1'] + 1; "
    "r.push(m['1']); r.push(n[1]); r.push(n['1']); } r",
    "var m = ['a' => 1, 'b' => 2, 'c' => 3]; var r = []; for (p in 0...7) { if (p == 1) m.remove('a'); if (p == 2) m['a'] = 5; "
    "if (p == 3) { m.clear(); m['c'] = 0; m['b'] = 1; m['a'] = 2; } if (p == 4) m = ['b' => 7, 'a' => 0, 'c' => 1]; "
    "if (p == 5) m = m.copy(); if (m.exists('a')) m['a'] += 1; m['b'] = m['b'] + 1; m['c']++; r.push(m['a']); r.push(m['b']); "
    "r.push(m['c']); } r",
    "var a = [1, 2, 3]; var r = []; for (p in 0...5) { if (p == 1) a.shift(); if (p == 2) a.unshift(9); if (p == 3) a.pop(); "
    "if (p == 4) a = [4, 4]; a[1] += 10; a[0] = a[0] + 1; r.push(a.copy()); } r",
    "var cs = [[1, 2], [0 => 5], ['0' => 6], [0 => 'x'], {x: 1}]; var r = []; for (p in 0...2) for (c in cs) { c[0] += 1; "
    "c[0] = c[0] + 1; c[0]++; r.push(c[0]); } r",
    "var m = ['a' => 0]; for (i in 0...20) m['k' + i] = i; for (i in 0...3) { m['k5'] += 1; m['k7'] = m['k7'] * 2; "
    "m.remove('k' + (10 + i)); m['k19']++; } var r = [m['k5'], m['k7'], m['k19'], m.keys().hasNext()]; r",
    "var m = ['a' => 1, 'b' => 10]; var r = []; for (k in ['a', 'b', 'a', 'c', 'b']) { if (m.exists(k)) { m[k] += 1; "
    "m[k] = m[k] * 2; m[k]++; } r.push(m[k]); } r",
    "function f(m, k) { m[k] = m[k] + 1; m[k] += 2; m[k]++; return m[k]; } "
    "var r = [f(['a' => 1], 'a'), f([1, 2], 1), f([4 => 0], 4), f(['a' => 1], 'a'), f([1.5], 0)]; r"));

// The same with what fails: a missing element or one of no number that the operator refuses, a
// null container, an unknown name as the container, the key or the operand.
INSTANTIATE_TEST_SUITE_P(ElementsUpdatedInPlaceFailing, SameAsTheTreeWalk, testing::Values(
    "var m = ['a' => 1];\nfor (i in 0...3) {\n  m['a'] += 1;\n  if (i == 1) m.remove('a');\n}",
    "var a = [1];\nfor (i in 0...3)\n  a[i] = a[i] * 2;",
    "var m = ['a' => {}];\nm['a'] = m['a'] - 1;",
    "var m = ['a' => 1];\nfor (i in 0...3) {\n  m['a']++;\n  if (i == 1) m = null;\n}",
    "var m = ['a' => 1];\nm['a'] += missing;",
    "var m = ['a' => 1];\nm[missing] = m[missing] + 1;",
    "nothing['a'] += 1;"));

// Elements of arrays read by the step itself: Int indexes in range, negative and past the end,
// the array held only by the register the element goes to, arrays of arrays, an array changed
// between passes, and an index of another kind or a container of another kind (the general path).
INSTANTIATE_TEST_SUITE_P(ArrayElementsRead, SameValueAsTheTreeWalk, testing::Values(
    "var a = [10, 'b', null, [1]]; var r = []; for (i in -2...6) r.push(a[i]); r",
    "var r = []; for (i in 0...3) { var a = [[i, [i + 1]]]; a = a[0]; a = a[1]; a = a[0]; r.push(a); } r",
    "var a = []; var r = []; for (i in 0...4) { a.push(i * 2); r.push(a[i]); r.push(a[i + 1]); if (i == 2) a = [7]; } r",
    "var a = [1, 2, 3]; var m = [1 => 'x']; var s = ['k' => 5]; var r = [a[1.0], a[1.7], a['1'], a[true], m[1], s['k'], 'abc'.charAt(1)]; r",
    "function at(a, i) return a[i]; var r = []; for (i in 0...3) r.push(at([i, i * 10], i % 2)); r.push(at([5 => 'm'], 5)); r"));

// Lengths of texts and arrays read by the step itself, beside the general read of the name on
// other values: texts of every width, arrays as they grow and shrink, a map and a record
// with an entry or a field of that name, a safe read of null, and the read failing on null.
INSTANTIATE_TEST_SUITE_P(LengthsRead, SameValueAsTheTreeWalk, testing::Values(
    "var r = []; for (t in ['', 'abc', 'é日', '😀x']) { r.push(t.length); r.push((t + t).length); } r",
    "var a = []; var r = []; for (i in 0...4) { a.push(i); r.push(a.length); } a.pop(); a.shift(); r.push(a.length); r.push([].length); r",
    "var m = ['length' => 3]; var o = {length: 'own'}; var n = null; var r = [m.length, o.length, n?.length]; r",
    "function len(x) return x.length; var r = []; for (v in ['ab', [1, 2, 3], {length: 9}]) r.push(len(v)); r",
    "var r = []; for (t in ['abc', 'de']) { var u = t + '!'; u = u.length; r.push(u); r.push([t, t].length + t.length); } r"));

INSTANTIATE_TEST_SUITE_P(LengthsReadFailing, SameAsTheTreeWalk, testing::Values(
    "var t = 'ab';\nvar n = t.length;\nt = null;\nn += t.length;"));

// Int locals stepped where they are: a block's, a parameter, a captured one a closure steps, one
// read by a closure made before, past the Int range, prefix and postfix, and locals of other
// kinds (a Float, a text, null) stepped the general way.
INSTANTIATE_TEST_SUITE_P(IntLocalsStepped, SameValueAsTheTreeWalk, testing::Values(
    "var r = []; for (i in 0...3) { var k = i; k++; ++k; r.push(k--); r.push(--k); r.push(k); } r",
    "function f(n) { n++; var m = n++; var r = [n, m]; r.push(++n); r.push(n--); r.push(n); return r; } var out = [f(1), f(254), f(-2)]; out",
    "function counter() { var c = 0; return function() return ++c + c++; } var g = counter(); [g(), g(), g()]",
    "var k = 5; var read = function() return k; var r = []; for (i in 0...2) { k++; r.push(read()); } r",
    "var big = 2147483646; big++; var r = [big]; big++; r.push(big); var low = -2147483647; low--; low--; r.push(low); r",
    "var f = 1.5; f++; var t = 'a'; t++; var n = null; n++; var b = 255; b++; [f, t, n, b]"));

// A call's value goes to the register of its first argument: a parameter returned as it came or
// after a write, a closure or a declaration, text, calls nested in arguments, calls taken the
// ordinary way (optional parameters, more parameters than a frame binds, host functions).
INSTANTIATE_TEST_SUITE_P(ValuesInTheFirstArgumentsPlace, SameValueAsTheTreeWalk, testing::Values(
    "function id(a, b) return a; function snd(a, b) return b; var r = [id(1 + 0, 2), id(id('x' + 1, 0), 3), snd(1 + 1, 'y' + 2), "
    "id(snd(id(4 - 1, 0), 5 + 0), 6)]; r",
    "function w(n) { n = n * 3; return n; } function c(n) { var g = function() return n; n = n + 1; return g() + n; } "
    "function d(n) { var k = n * 2; return n; } var r = [w(1 + 1), c(2 + 0), d(3 - 1), d(d(1 + 0) + 1), w(w(1 + 0))]; r",
    "function f(a, b) return a - b; function o(a, ?b) return b == null ? a : b; var t = trace; var r = [f(f(10 - 0, 3 + 0), f(4 + 0, 1 + 0)), "
    "o(1 + 1), o(o(2 + 0), 3 + 0), t(1 + 2)]; r",
    "function v(n, b, c, d, e) return n < 1 ? b - c + d * e : v(n - 1, b, c, d, e) + n; function w(a, b, c, d) return a - b + c * d; "
    "var r = [v(3, 1, 2, 3, 4), v(0 + 0, 5, 1, 1, 1), w(1, 2, 3, 4), w(v(1, 1, 1, 1, 1), 0, 1, 1)]; r"));

// Failures raised some calls deep and caught by a try around an outer call, or thrown on past it.
INSTANTIATE_TEST_SUITE_P(FailuresCaughtAboveTheirFrames, SameValueAsTheTreeWalk, testing::Values(
    "function f(n) { if (n == 0) throw 'x'; return f(n - 1) + 1; } function g(n) { try { return f(n); } catch (e:Dynamic) { return e + n; } } "
    "var r = [g(3), g(0)]; r",
    "function f(n) { if (n == 0) return missing; var k = n; return f(k - 1) + k; } var r = []; for (i in 0...3) { "
    "try { r.push(f(i)); } catch (e:Dynamic) { r.push(i); } } r",
    "function f(n) { if (n == 0) { var o = null; return o.x; } return f(n - 1); } function g(n) return f(n) + 1; "
    "var c = 0; try { g(2); } catch (e:Dynamic) { c = g == null ? 1 : 2; } c"));

// A failure is placed at the step that raised it, which no step records as it begins: by the run
// loop as the failure leaves it, by a frame as it calls a body on a frame above it and as it throws.
// So a failure at a try's first or last step is caught and one just outside it is not, in either
// form of the code, at a step fused with the next (a sum and its call or return, a comparison and
// its branch), in a callee whose caller's try is around the call, and after an earlier failure
// was caught.
INSTANTIATE_TEST_SUITE_P(FailuresPlacedAtTheirStep, SameValueAsTheTreeWalk, testing::Values(
    "var o = null; var r = []; try { r.push(o.x); } catch (e:Dynamic) { r.push(1); } try { r.push(2); r.push(o.y); } "
    "catch (e:Dynamic) { r.push(3); } r",
    "var a = [1]; var r = 0; try { r = (a[0] + 1) * a[5].x; } catch (e:Dynamic) { r = -1; } try { r += (r + 1) * 2; } "
    "catch (e:Dynamic) { r = -2; } r",
    "function f(n) return n < 1 ? null.x : f(n - 1); function g(n) { try { return f(n - 1); } catch (e:Dynamic) { return -n; } } "
    "var r = [g(3), g(1), g(0)]; r",
    "function f(o) { try { return o.x + 1; } catch (e:Dynamic) { return 0; } } "
    "var r = [f({x: 1}), f(null), f({x: 2})]; r",
    "function f(n) { for (i in 0...n) if (i == 2) throw i; return n; } var r = []; for (k in 0...4) try { r.push(f(k)); } "
    "catch (e:Dynamic) { r.push(-e); } r",
    "function f(n) { var s = 0; for (i in 0...n) { try { if (i % 2 == 0) throw i; s += i; } catch (e:Dynamic) { s -= e; } } "
    "return s; } var r = []; for (k in 0...5) r.push(f(k)); r",
    "var r = []; for (i in 0...4) { try { if (i < 2) continue; if (i == 3) break; r.push(i); } catch (e:Dynamic) { r.push(-1); } } r",
    "function f(n) { if (n == 2) return null.x; return n; } var r = []; for (i in 0...4) { var v = 0; try { v = f(i) + f(i + 1); } "
    "catch (e:Dynamic) { v = -i; } r.push(v); } r"));

INSTANTIATE_TEST_SUITE_P(FailuresPlacedAtTheirStepFailing, SameAsTheTreeWalk, testing::Values(
    "var o = null; var r = 0;\ntry { r = 1; } catch (e:Dynamic) { r = 2; }\no.x;",
    "var o = null;\ntry { o = {x: 1}; } catch (e:Dynamic) {}\no = null;\nvar r = o.x + 1;",
    "function f(n)\n  return n < 1 ? null.x : f(n - 1);\nfunction g(n) {\n  try { return n; } catch (e:Dynamic) {}\n  return 0;\n}\n"
    "g(1) + f(2);",
    "var r = 0;\nfor (i in 0...3) {\n  try { r += i; } catch (e:Dynamic) {}\n  if (i == 2) throw 'out ' + r;\n}",
    "function f(n) {\n  try { throw n; } catch (e:Dynamic) {}\n  return missing;\n}\nf(1);"));

// Fields of names read where an operation, a store, a branch, a return or a call uses them: of
// locals, parameters, captured locals and globals, holding Ints past the small ones, Floats, text,
// truths, null or nothing, combined with constants, names and other fields, copied between records.
INSTANTIATE_TEST_SUITE_P(FieldOperands, SameValueAsTheTreeWalk, testing::Values(
    "var n = {time: 0, hold: 0}; for (i in 0...300) { n.hold = n.time + 150; n.time = n.hold - 149; } var r = [n.time, n.hold]; r",
    "var a = {x: 1.5, y: 2, s: 'k', b: true, z: null}; var b = {x: 0, y: 0}; var k = 3; var r = []; for (i in 0...4) { "
    "b.x = a.x * k; b.y = a.y / b.x; b.x = b.x - a.y; r.push(a.x + b.y); r.push(a.s + a.y); r.push(a.y + a.s); r.push(a.b == true); "
    "r.push(a.z == null); r.push(a.missing); r.push(-a.x); r.push(a.x < b.x ? a.y : b.y); r.push(k * a.y); a.x = a.x + 1; } r",
    "var f = {x: 0, y: 5, s: 'a'}; var t = {x: 0, y: 0, s: null}; var s = 0; var q = null; for (i in 0...4) { f.x = i; t.x = f.x; "
    "t.y = f.y; t.s = f.s; s += t.x; q = f.s; var v = f.y; s += v; f.s = f.s + i; } var r = [t.x, t.y, t.s, s, q]; r",
    "var o = {on: true, n: 0, k: 3}; var r = []; for (i in 0...6) { if (o.on) o.n = o.n + 1; if (o.n > o.k) o.on = false; "
    "r.push(o.n); while (o.k < o.n) o.k = o.k + 2; } r.push(o.k); r",
    "function f(p) { p.x = p.x + p.v * 2; return p.x + p.y; } var o = {x: 0, y: 1, v: 3}; var r = []; for (i in 0...3) r.push(f(o)); "
    "g = {n: 2}; function h() { g.n = g.n * g.n; return g.n; } r.push(h()); r.push(h()); var c = {k: 1}; "
    "var inc = function() { c.k = c.k + c.k; return c.k; }; for (i in 0...3) r.push(inc()); function get(p) return p.y; "
    "r.push(get(o)); r",
    "var player = {x: 0, y: 0, vx: 1, vy: 2}; function onUpdate(elapsed) { player.x += player.vx * elapsed; "
    "player.y = player.y + player.vy; player.vx = player.vx - elapsed / 4; } for (i in 0...5) onUpdate(i * 0.5); "
    "var r = [player.x, player.y, player.vx]; r",
    "var o = {v: 2, s: 'x'}; var s = 0; var t = ''; for (i in 0...5) s += o.v; for (i in 0...3) t += o.s; var u = 1; "
    "for (i in 0...3) { u *= o.v; u -= o.v; o.v = o.v + 0.5; } var r = [s, t, u]; r",
    "var o = {a: 2147483647, b: 1, f: 1e300, z: 0}; var r = [o.a + o.b, o.a * o.a, o.b - o.a, o.f * o.f, o.a / o.z, o.b % 1, "
    "o.a >> 1, o.a & o.b, o.a == o.b, o.b < o.a, o.z / o.z, -o.f * o.f]; r",
    "var r = []; var o = null; for (i in 0...6) { o = i % 3 == 0 ? {r: i} : i % 3 == 1 ? {q: 1, r: 2.5} : {r: 'w'}; "
    "r.push(o.r * 2); r.push(o.r + o.r); o.r = o.r + 1; r.push(o.r); } r",
    "var o = {a: [1, 2], m: ['k' => 3], n: {x: 4}}; var s = 0; for (i in 0...3) { s += o.a[1] + o.m['k'] + o.n.x; o.n.x = o.n.x + 1; "
    "o.a[0] = o.n.x; for (v in o.a) s += v; } var r = [s, o.a, o.n.x, o.a.length]; r",
    // Results stored by their operation into records of other layouts in turn, into fields not
    // there yet, by operators it does not make itself, as text and truths, and through `?.`.
    "var a = {x: 1, y: 2}; var b = {y: 3, x: 4, z: 0}; var r = []; for (i in 0...6) { var t = i % 2 == 0 ? a : b; t.x = t.y * 3; "
    "t.y = i + 250; t.z = t.x % 7; t.w = t.x - 1; t.c = t.x < t.y; t.x += t.y / 2; t.s = t.w + 'q'; t.y -= i; "
    "r.push([t.x, t.y, t.z, t.w, t.c, t.s]); } r.push(a); r.push(b); r",
    "var o = {x: 1, y: 0.5}; var n = null; var r = []; for (i in 0...3) { n?.x = o.x + 1; o.x = i - 1; o.y = o.x * o.y; "
    "o.x = o.y / 0; r.push(n?.x); r.push(o.x); r.push(o.y); if (i == 1) n = {x: 0}; } r"));

INSTANTIATE_TEST_SUITE_P(Errors, SameAsTheTreeWalk, testing::Values(
    "var a = 1;\nfor (i in 0...3) {\n  a += missing;\n}",
    "var a = 1;\nfor (i in 0...3)\n  a += i;\nfor (i in 0...3)\n  a -= missing;",
    "var o = null;\nvar y = 2;\no.x;",
    "var o = null; o.x = 1 + 2;",
    "var o = null; o.x += 1;",
    "var o = {a: null};\no.a.b = o.a.b + 1;",
    "var o = {a: {b: 1}};\no.a.b += o.c.d;",
    "var o = {x: 1};\nvar p = null;\no.x = o.x + p.v;",
    "var m = null;\nfor (k in m.keys()) {}",
    "var m = 3;\nfor (k in m.keys()) {}",
    "var o = null; o.f(1, 2);",
    "var a = null; a[0];",
    "var f = 3; f(1);",
    // A call whose argument is a sum of Ints goes on to the call at once: a callee that is no
    // function, unknown, or fails, with the argument's value whole or not.
    "function f(n) {\n  var g = 3;\n  return g(n - 1);\n}\nf(2);",
    "function f(n) return\n  missing(n + 1);\nf(2);",
    "function f(n) return n < 1 ? null.x : f(n - 1);\nf(3);",
    "function f(n) return n < 1 ? null.x : f(n - 1);\nf(2.5);",
    "function f(a, b) return a; f(1);",
    "for (i in 5) {}",
    "var s = 0; for (i in 0...'x') s++;",
    "function f() return missing + 1; 1 + f();",
    "function f(a) { a + 1;\n  missing;\n  return a; }\nf(1);",
    "function f(a, b) { a = a + 5; b++;\n  missing;\n  return a; }\nfunction g(a) return f(a, a);\ng(1);",
    "function f() { var a = 1; return null; } f().x;",
    "var o = {}; o.g();",
    "var x = unknown;",
    "unknown++;",
    "break;",
    // A field site whose object turns null, or whose operand or object is unknown.
    "var o = {x: 1};\nfor (i in 0...4) {\n  if (i == 2) o = null;\n  o.x = o.x + 1;\n}",
    "var o = {x: 1};\nfor (i in 0...4) {\n  if (i == 2) o = null;\n  o.x += 1;\n}",
    "var o = {x: 1};\nfor (i in 0...4) {\n  if (i == 2) o = null;\n  o.x++;\n}",
    "var o = {x: 1};\nfor (i in 0...4) {\n  if (i == 2) o = null;\n  var k = o.x;\n}",
    "var o = {x: 1};\no.x = o.x + missing;",
    "var o = {x: 1};\no.x -= missing;",
    "o.x = o.x + 1;",
    // Failures some calls deep leave the locals and depth of the body they were raised in.
    "function f(n) { if (n == 0) return missing; return f(n - 1); } var k = 1; f(3);",
    "function f(n) { if (n == 0) { var o = null; return o.x; } return f(n - 1) + 1; } f(2);",
    "function f(a) return a.x; function g(b) return f(b) + 1; var k = 2; g(null);",
    "var c = 1; function f(a, b) return a; function g(n) return f(n) + 1; g(4);",
    "function f(n) { var s = 0; for (i in 0...n) { s += i; if (i == 2) s += missing; } return s; } function g(k) return f(k); g(5);",
    "function f(n) { if (n == 0) unknown++; return f(n - 1); } f(2);",
    "function f(n) { if (n == 0) break; return f(n - 1); } f(2);",
    // A callee does not see its caller's locals.
    "function f(n) return q; function g() { var q = 5; return f(1); } g();",
    "function f(n) { q++; return n; } function g() { var q = 5; return f(1); } g();",
    // A failure raised in a frame below others that hold registers of several blocks.
    "function f(n) {\n  var a = [n, n, n, n, n, n, n, n, n, n];\n  if (n == 0) return a.x.y;\n  return f(n - 1);\n}\nf(300);",
    "function f(n) { var a = [n, n, n, n]; if (n == 0) { trace(a); return missing; } return f(n - 1) + 1; } var k = 1; f(280);",
    // A comparison that branches, on an operand that is unknown or the field of a null.
    "var a = 1;\nif (a < missing)\n  a = 2;",
    "var o = null;\nwhile (o.x < 3) {}",
    "function f(n) {\n  if (n < 1) return q < n;\n  return f(n - 1);\n}\nf(3);",
    // A Binary that returns its value, on an operand that is unknown or not a number.
    "function f(n) {\n  var k = n;\n  return k * missing;\n}\nf(2);",
    "function f(n) {\n  if (n < 1)\n    return n - {};\n  return f(n - 1) + 1;\n}\nf(2);",
    "var a = 1;\na - missing;",
    // A conditional return, and a call on names, whose arm, argument or callee is unknown.
    "function f(n) {\n  return n < 1 ? missing : f(n - 1);\n}\nf(2);",
    "function f(n) return n > 0 ? n : q.x; f(0);",
    "function f(a, b) return a; var k = 1;\nf(k, missing);",
    "function f(a, b) return a;\nf(missing, other);",
    "var k = 1;\nnothing(k, 2);",
    "function f(a, b) return a; f(1, 2, 3);"));

TEST_P(SameValueWithTheHost, InAllItLeaves) {
    const std::vector<std::string> seen = outcomesWithTheHost(GetParam());
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_FALSE(seen[0].starts_with("error ") || seen[0].starts_with("thrown ")) << seen[0];
}

// Field sites on what only the host can do, from within the loop.
INSTANTIATE_TEST_SUITE_P(FieldSites, SameValueWithTheHost, testing::Values(
    "var o = {a: 1, x: 0, y: 0}; var r = []; for (i in 0...6) { if (i == 2) drop(o, 'a'); if (i == 4) drop(o, 'x'); "
    "o.x = o.x + 1; o.y += 2; o.x++; r.push(o.x); r.push(o.y); } r",
    "var o = {r: 1}; var acc = []; for (i in 0...6) { if (i == 2) o = box(10); if (i == 4) o = {q: 0, r: 3}; "
    "o.r = o.r + 1; o.r += 2; o.r++; acc.push(o.r); } acc",
    "var o = {x: 0}; var r = []; for (i in 0...5) { if (i == 2) self.binops.set('+', self.binops.get('-')); "
    "if (i == 3) self.binops.set('+=', self.binops.get('*=')); o.x = o.x + 3; o.x += 2; r.push(o.x); } r",
    "var o = {x: 1}; var r = []; for (i in 0...4) { if (i == 2) self.binops.set('=', self.binops.get('+=')); "
    "o.x = o.x + 1; r.push(o.x); } r",
    // A loop's body that begins with an assignment, its operator replaced before the loop or by
    // the callee in a later pass.
    "self.binops.set('=', self.binops.get('+=')); function f(n) return n; var s = 1; for (i in 0...3) s = f(i); s",
    "function f(n) { if (n == 2) self.binops.set('=', self.binops.get('+=')); return n; } var s = 0; for (i in 0...4) s = f(i); s",
    // Updates by fields, with the operator replaced, the operand's field removed, and reflected
    // objects (a boxed value's field `r`) as the records, operands and fields of fields.
    "var o = {x: 0, v: 2}; var r = []; for (i in 0...5) { if (i == 2) self.binops.set('+', self.binops.get('-')); "
    "if (i == 3) self.binops.set('+=', self.binops.get('*=')); o.x = o.x + o.v; o.x += o.v; r.push(o.x); } r",
    "var o = {x: 0, v: 2}; var r = []; for (i in 0...4) { if (i == 2) drop(o, 'v'); o.x = o.x + o.v; r.push(o.x); } r",
    "var b = box(1); var o = {x: 0, a: box(5)}; for (i in 0...3) { o.x = o.x + b.r; b.r = b.r + 1; o.a.r = o.a.r + o.x; o.a.r += b.r; } "
    "var r = [o.x, b.r, o.a.r, b.nothing]; r",
    "var b = box(1); var c = {r: 2}; var r = []; for (i in 0...4) { var o = i % 2 == 0 ? b : c; o.r = o.r + 1; r.push(o.r + o.q); } r",
    "function f(b, n) { for (i in 0...n) b.r = b.r + i; return b.r + b.missing; } var r = [f(box(1), 3), f({r: 2}, 2), f(box('t'), 1)]; r",
    // (the interpreter's own fields read by name see the locals of the body reading them)
    "function f(x) { var b = box(x); return b.r + self.locals['x'].r + self.depth; } var r = [f(1), f(2), self.locals['r']]; r",
    // A map read at a key of another kind than the map's converts it, which runs script code.
    "var m = ['b' => 1]; var k = spoken(function() { self.binops.set('+=', self.binops.get('-=')); return 'b'; }); var s = 0; "
    "for (i in 0...3) s += m[k]; s",
    // (the first pass replaces "+", which the second must use)
    "var s = spoken(function() { self.binops.set('+', self.binops.get('*')); return 'b'; }); var o = {x: 'a', n: 2}; "
    "var r = []; for (i in 0...3) { o.x = o.x + s; o.n = o.n + 3; r.push(o.n); } r",
    // Members of a reflected object updated in place, whose setter calls script code that changes
    // a global, the operator table, a local of the loop's body or nothing, or traces.
    "g = 1; var w = watched(function(v) g = g + v); var r = []; for (i in 0...4) { w.v = w.v + g; r.push(w.v); r.push(g); } r",
    "var w = watched(function(v) if (v > 3) self.binops.set('+', self.binops.get('*'))); var r = []; "
    "for (i in 0...4) { w.v = w.v + 2; r.push(w.v); } r",
    "var w = watched(function(v) if (v < 0) self.binops.set('=', self.binops.get('-='))); var r = []; "
    "for (i in 0...4) { w.v = 1 - w.v; r.push(w.v); } r",
    "var k = 1; var w = watched(function(v) k = k * 2); var r = []; for (i in 0...4) { w.v = k - w.v; w.v = w.v * k; r.push(w.v); } "
    "r.push(k); r",
    "var w = watched(null); var s = watched(function(v) w.v = v * 10); for (i in 0...3) { s.v = s.v + 1; w.v = w.v + s.v; } "
    "var r = [s.v, w.v]; r",
    "var w = watched(function(v) trace(v)); for (i in 0...3) { w.v = w.v + i; w.v = 2.5 - w.v; } w.v",
    // (the object read from a local that the setter replaces)
    "var w = null; var b = watched(null); w = watched(function(v) w = b); var r = []; for (i in 0...3) { w.v = w.v + 1; r.push(w.v); } "
    "r.push(b.v); r",
    // Fields updated by a leaf on the left of their operator.
    "var o = {x: 1, s: 'a', n: 7}; var d = 3; for (i in 0...4) { o.x = 10 - o.x; o.x = d * o.x; o.s = 'b' + o.s; o.n = d < o.n; } "
    "var r = [o.x, o.s, o.n]; r",
    "var o = {x: -2147483647, y: 0.5}; o.x = 10 - o.x; o.y = 2147483647 + o.y; var p = {a: {b: 4}}; p.a.b = 1 - p.a.b; "
    "var r = [o.x, o.y, p.a.b]; r",
    "var o = {x: 0}; var r = []; for (i in 0...4) { if (i == 2) self.binops.set('-', self.binops.get('+')); o.x = 5 - o.x; "
    "r.push(o.x); } r",
    // Fields stored where the site last found them: in records of other layouts in turn, after the
    // field was removed, with the operators of the values stored replaced on the way.
    "var a = {x: 1, y: 2}; var b = {y: 3, x: 4}; var r = []; for (i in 0...6) { var t = i % 2 == 0 ? a : b; if (i == 3) drop(t, 'x'); "
    "t.x = i * 100; t.y = t.x; r.push(t.x + t.y); } r.push(a); r.push(b); r",
    "var o = {x: 300.5, y: 2}; var r = []; for (i in 0...4) { if (i == 2) self.binops.set('*', self.binops.get('-')); "
    "if (i == 3) self.binops.set('/', self.binops.get('+')); o.y = o.x * o.y; r.push(o.y); r.push(o.x / 2); } r"));

// Fields of names read where they are used, of objects of each kind (records, a reflected field, a
// member with a setter, number members, text, arrays) and of records that the code a read or a
// conversion runs changes: the local holding it replaced, the field removed and the record grown,
// the operators replaced, the interpreter's variables reset.
INSTANTIATE_TEST_SUITE_P(FieldOperands, SameValueWithTheHost, testing::Values(
    "var b = box(2); var w = watched(null); var d = dials(); var t = 'abc'; var a = [1, 2]; var o = {x: 1}; var r = []; "
    "for (i in 0...3) { r.push(b.r + o.x); r.push(w.v * 2); r.push(d.doubled + d.half); r.push(t.length + a.length); "
    "o.x = b.r + w.v; w.v = o.x + 1; d.f64 = w.v; b.r = d.f64 - b.r; } r",
    "var r = []; var o = null; for (i in 0...6) { o = i % 3 == 0 ? {v: i} : i % 3 == 1 ? watched(null) : dials(); "
    "r.push(o.v * 2); r.push(o.v + o.v); o.v = o.v + 1; r.push(o.v); } r",
    "var o = {x: 1, y: 2}; var p = peeked(function() { o = {x: 100, y: 200}; return 5; }); var r = []; "
    "for (i in 0...3) { r.push(o.x + p.v); r.push(p.v + o.x); r.push(o.y - p.v * o.y); o = {x: i, y: 0}; } r",
    "var o = {x: 1}; var p = peeked(function() { drop(o, 'x'); o.a = 1; o.b = 2; o.c = 3; o.d = 4; o.e = 5; o.x = 7; return 5; }); "
    "var t = {x: 0}; var r = []; for (i in 0...3) { r.push(o.x + p.v); r.push(o.x * p.v); t.x = p.v; t.x = o.x - t.x; "
    "r.push(t.x); o = {x: i}; } r",
    "var o = {n: 1, s: 'q'}; var k = spoken(function() { drop(o, 'n'); o.a = 1; o.b = 2; o.c = 3; o.d = 4; o.n = 10; return 'z'; }); "
    "var r = []; for (i in 0...3) { r.push(o.n + k); r.push(k + o.n); r.push(o.s + k); r.push(o.n == k); o.n = i; } r",
    "var p = peeked(function() { self.binops.set('+', self.binops.get('*')); return 3; }); var o = {x: 2}; var r = []; "
    "for (i in 0...3) { r.push(o.x + p.v); r.push(p.v + o.x); } r",
    "var p = peeked(function() { self.binops.set('=', self.binops.get('+=')); return 3; }); var t = {x: 1}; var r = []; "
    "for (i in 0...3) { t.x = p.v; r.push(t.x); } r",
    "var o = {x: 2, y: 3}; var r = []; for (i in 0...5) { if (i == 1) self.binops.set('*', self.binops.get('-')); "
    "if (i == 2) self.binops.set('=', self.binops.get('+=')); if (i == 3) self.initOps(); if (i == 4) drop(o, 'y'); "
    "o.x = o.y * o.x; r.push(o.x); r.push(o.x < o.y); } r",
    "var o = {x: 1}; var p = peeked(self.resetVariables); var r = []; for (i in 0...3) { r.push(o.x + 1); r.push(p.v); } r",
    // Results stored by their operation into the members of instances, a setter that replaces the
    // object a local holds, and fields removed between passes.
    "var w = watched(function(v) trace(v)); var d = dials(); var r = []; for (i in 0...6) { var t = i % 3 == 0 ? w : i % 3 == 1 ? d : "
    "{v: 0}; t.v = i * 2.5; t.v = t.v + i; t.v += t.v * 2; r.push(t.v); } r",
    "var t = {v: 1}; var b = {v: 5}; var w = watched(function(v) t = b); var r = []; for (i in 0...4) { if (i == 1) t = w; "
    "t.v = i + 0.5; t.v += i * 2; r.push(t.v); r.push(b.v); } r",
    "var o = {x: 1, y: 2}; var r = []; for (i in 0...5) { if (i == 1) drop(o, 'x'); if (i == 3) drop(o, 'y'); o.x = o.y + 1.5; "
    "o.y = o.x * 2; r.push(o.x); r.push(o.y); } r.push(o); r"));

// What the machine found of the locals, the globals and the operators outlives a call of native
// code that changed none of them, and is found again after one that did: the interpreter's own
// methods handed to native code (resetVariables, restore, the operator table's set, initOps), its
// locals and tables written by name, a setter that calls one of those methods or script code.
INSTANTIATE_TEST_SUITE_P(FindingsAcrossNativeCalls, SameValueWithTheHost, testing::Values(
    "var t0 = trace; var reset = self.resetVariables; var call = hostCall; var r = []; "
    "for (i in 0...3) { r.push(trace); if (i == 0) call(reset); } var same = [r[0] == t0, r[1] == t0, r[2] == r[1]]; same",
    "var x = 1; var r = []; var mark = 0; var back = self.restore; var call = hostCall; "
    "for (i in 0...3) { mark = self.declared.length; var x = i * 10; r.push(x); call(back, mark); r.push(x); } r.push(x); r",
    "var set = self.binops.set; var get = self.binops.get; var init = self.initOps; var a = 2; var r = []; "
    "for (i in 0...4) { r.push(a + 1); var o = {n: a}; o.n = o.n + 1; r.push(o.n); if (i == 0) hostCall(set, '+', get('*')); "
    "if (i == 2) hostCall(init); } r",
    "function f(d) { var k = d; for (i in 0...2) { k = k + d; hostCall(self.binops.set, '+', self.binops.get('-')); } return k; } "
    "var r = [f(5)]; self.initOps(); r.push(f(5)); r",
    "var a = 1; var r = []; var saved = self.locals; for (i in 0...2) { { var a = 5 + i; r.push(a); "
    "if (i == 0) self.locals = saved; r.push(a); } } r.push(a); r",
    "g = 1; var r = []; var vars = self.variables; var k = 'h'; var next = ['g' => 10]; "
    "for (i in 0...3) { r.push(g); vars.set('g', g + 1); vars.set(k, i); if (i == 1) self.variables = next; } r",
    "var x = 1; var w = watched(self.restore); var r = []; w.v = 3; "
    "for (i in 0...3) { var x = i + 10; r.push(x); w.v = w.v + 0; r.push(x); } r",
    "var w = watched(function(v) g2 = v); var o = {x: 1}; var r = []; for (i in 0...3) { w.v = w.v + 1; o.x = o.x + w.v; "
    "r.push(o.x); r.push(g2); } r",
    "var o = {x: 1}; var m = ['a' => 1]; var r = []; for (i in 0...3) { m.set('a', m.get('a') + 1); o.x = o.x + m.get('a'); "
    "r.push('' + o.x); } r",
    // A map's own methods handed to native code, which remove a key the loop reads at and add it again.
    "var m = ['a' => 1, 'b' => 2]; var r = []; for (i in 0...4) { m['a'] = m['a'] + 1; r.push(m['b']); "
    "if (i == 1) { hostCall(m.remove, 'a'); hostCall(m.set, 'a', 7); } if (i == 2) hostCall(m.remove, 'b'); "
    "m['b'] = m['a']; r.push(m['a']); } r",
    // Elements updated in place: the operators replaced between passes and "=" among them, a key
    // whose text form runs script code that replaces the map, the map's own methods handed to
    // native code removing, adding and moving the key, an instance indexed.
    "var m = ['a' => 0]; var a = [0]; var r = []; for (i in 0...5) { if (i == 1) self.binops.set('+', self.binops.get('-')); "
    "if (i == 2) self.binops.set('+=', self.binops.get('*=')); if (i == 3) self.binops.set('=', self.binops.get('+=')); "
    "if (i == 4) self.initOps(); m['a'] = m['a'] + 3; m['a'] += 2; a[0] = 5 + a[0]; a[0] += 1; r.push(m['a']); r.push(a[0]); } r",
    "var m = ['a' => 1]; var a = [1]; var r = []; for (i in 0...4) { if (i == 2) self.binops.set('=', self.binops.get('+=')); "
    "m['a'] = m['a'] + 1; a[0] = 2 * a[0]; r.push(m['a']); r.push(a[0]); } r",
    "var m = ['b' => 1]; var n = ['b' => 10]; var k = spoken(function() { m = n; return 'b'; }); var r = []; "
    "for (i in 0...3) { m[k] += 1; m[k] = m[k] + 1; m[k]++; r.push(m['b']); r.push(n['b']); } r",
    "var m = ['b' => 1]; var k = null; k = spoken(function() { m = ['b' => 2]; k = 'b'; return 'b'; }); var r = [m[k]]; "
    "k = spoken(function() { m = null; k = 'b'; return 'b'; }); m = ['b' => 3]; r.push(m[k]); r",
    "var m = ['a' => 1, 'b' => 2]; var r = []; for (i in 0...5) { m['a'] += 1; m['b'] = m['b'] * 2; "
    "if (i == 1) { hostCall(m.remove, 'a'); hostCall(m.set, 'a', 7); } if (i == 2) { hostCall(m.remove, 'b'); hostCall(m.set, 'b', 1); } "
    "if (i == 3) hostCall(m.clear); if (m.exists('a')) m['a']++; r.push(m['a']); r.push(m['b']); if (i == 3) { m['b'] = 0; m['a'] = 0; } } r",
    "var b = box(1); var r = []; for (i in 0...3) { b[0] = 4; r.push(b[0]); r.push(b.r); } r",
    // (the globals' own map, whose entries the machine reads the globals in)
    "g = 1; var vars = self.variables; var r = []; for (i in 0...3) { vars['g'] += 1; vars['g'] = vars['g'] * 2; vars['g']++; "
    "r.push(g); g = g + 1; } r"));

// The same frames with native code that can change what they found: the interpreter's own methods
// handed to native code (setting a global, restoring the log, resetting the variables), the
// operator table replaced between calls and inside one, the locals replaced by name, a setter
// running script code that writes a captured local.
INSTANTIATE_TEST_SUITE_P(FramesOfCapturingFunctionsWithTheHost, SameValueWithTheHost, testing::Values(
    "var k = 1; gk = 2; var set = self.setVar; function f(a) { var before = gk; hostCall(set, 'gk', a * 10); return [before, gk, k + a]; } "
    "var r = [f(1), f(2), gk]; r",
    "var k = 1; var back = self.restore; function f(a) { var seen = 0; var mark = self.declared.length; var k = a; seen = k; "
    "hostCall(back, mark); return [seen, k]; } var r = [f(5), f(6), k]; r",
    "var k = 1; var reset = self.resetVariables; var call = hostCall; var f = function(a) { var t = trace; call(reset); "
    "return [k + a, t == trace]; }; "
    "var r = [f(1), f(2)]; r",
    "var k = 2; function f(a) return a + k; var r = [f(1)]; self.binops.set('+', self.binops.get('*')); r.push(f(5)); "
    "function g(a) { var before = a + k; hostCall(self.binops.set, '+', self.binops.get('-')); return [before, a + k]; } "
    "r.push(g(7)); self.initOps(); r.push(f(1)); r",
    "var k = 3; function f(a) { var saved = self.locals; { var k = a; self.locals = saved; } return k + a; } var r = [f(1), f(2), k]; r",
    "var k = 1; var w = watched(function(v) k = k + v); function f(a) { var before = k; w.v = a; return [before, k, w.v]; } "
    "var r = [f(1), f(2), k]; r"));

// What the machine found outlives script code that returns to the step that ran it and changed
// none of it, and is found again after code that did: an iterator's steps, a string form, a setter
// of a member stepped, an operator replaced and walked, each setting globals, replacing operators
// or restoring the log; a function failing outside a try, which leaves its locals in place, called
// by native code that goes on.
INSTANTIATE_TEST_SUITE_P(FindingsAcrossScriptCode, SameValueWithTheHost, testing::Values(
    "g = 0; var k = 1; var st = {i: 0}; var it = {hasNext: function() return st.i < 4, next: function() { st.i++; "
    "if (st.i == 2) g = 10; if (st.i == 3) self.binops.set('+', self.binops.get('-')); return st.i; }}; var r = []; "
    "for (v in it) r.push(v + k + g); r",
    "var k = 1; var st = {i: 0}; var it = {hasNext: function() return st.i < 3, next: function() { st.i++; nv = st.i; return st.i; }}; "
    "var r = []; for (v in it) { var q = v * 2; r.push(q + k + nv); } r",
    "g = 'a'; var k = 1; var t = spoken(function() { g2 = g + '!'; return 't'; }); for (i in 0...3) { g += t; k += i; } "
    "var r = [g, g2, k]; r",
    "var k = 0; var w = watched(function(v) k = k + v); var r = []; for (i in 0...3) { w.v++; r.push(k); r.push(w.v); } r",
    "var k = 0; var w = watched(function(v) if (v > 1) self.binops.set('+', self.binops.get('*'))); var r = []; "
    "for (i in 0...4) { w.v++; r.push(k + 3); } r",
    "self.binops.set('*', self.binops.get('+')); var k = 5; var r = []; for (i in 0...3) { r.push(k * i); gw = i; r.push(k + gw); } r",
    "var a = 'top'; var r = []; var f = function(a) { var inner = a * 2; return inner.missing.x; }; r.push(a); "
    "r.push(attempt(f, 3)); r.push(a); r",
    "var f = function(a) return a.missing.x; r = []; a = 'top'; r.push(a); r.push(attempt(f, 3)); r.push(a); r",
    "var k = 1; var f = function(a) { var inner = a + k; return inner; }; var r = []; for (i in 0...3) { r.push(attempt(f, i)); "
    "r.push(k); k += 1; } r",
    // The string forms of an operand of a sum and of a key, which write a captured local, add a
    // global, replace an operator or reset the variables.
    "var x = 1; var t = spoken(function() { x = x * 10; g3 = x; return 't'; }); var r = []; "
    "for (i in 0...3) { var s = 'a' + t; r.push(s); r.push(x + 1); r.push(g3); x = i; } r",
    "var m = ['b' => 1]; var k = spoken(function() { self.binops.set('+', self.binops.get('*')); return 'b'; }); var r = []; "
    "for (i in 0...3) r.push(m[k] + 10); r",
    "var m = ['b' => 1]; var reset = self.resetVariables; var once = true; "
    "var k = spoken(function() { if (once) hostCall(reset); once = false; return 'b'; }); var r = []; "
    "for (i in 0...2) { r.push(m[k]); r.push(trace == null); } r",
    "var m = ['b' => 1]; var x = 0; var k = spoken(function() { x++; self.binops.set('+', self.binops.get('*')); return 'b'; }); "
    "var r = []; for (i in 0...3) { m[k] = i + 2; r.push(m['b']); r.push(x + 3); } r"));

// What a frame found of globals and operators outlives a call of a function whose body ran native
// code that changed none of them, and is found again after one that did: a global set by name or
// by the callee, an operator replaced, the variables reset, the called function redefined, a
// failure caught in the callee, the same two calls deep.
INSTANTIATE_TEST_SUITE_P(FindingsAcrossCalls, SameValueWithTheHost, testing::Values(
    "g = 1; function f(n) { hostCall(function() return n); return n; } var r = []; for (i in 0...3) r.push(g + f(i) + g); r",
    "g = 1; function f(n) { hostCall(function() return n); if (n == 1) self.variables.set('g', 10); return n; } "
    "var r = []; for (i in 0...3) r.push(g + f(i) + g); r",
    "g = 1; g2 = 0; function f(n) { hostCall(function() return n); if (n == 1) g2 = 5; g = g + 1; return n; } "
    "var r = []; for (i in 0...3) { r.push(g + f(i) + g); r.push(g2); } r",
    "function f(n) { hostCall(function() return n); if (n == 1) self.binops.set('+', self.binops.get('*')); return n; } "
    "var r = []; for (i in 0...3) r.push(3 + f(i) + 3); r",
    "g = 1; var reset = self.resetVariables; var hc = hostCall; var at = attempt; "
    "function f(n) { hc(function() return n); if (n == 1) hc(reset); return n; } "
    "var r = []; for (i in 0...3) r.push(at(function() return g + f(i) + g)); r",
    "function f(n) { hostCall(function() return n); if (n == 1) f = function(q) return q * 100; return n; } "
    "var r = []; for (i in 0...4) r.push(f(i)); r",
    "g = 1; function f(n) { try { hostCall(function() return n); if (n == 1) { g = 7; throw 'x'; } } catch (e:String) {} return n; } "
    "var r = []; for (i in 0...3) r.push(g + f(i) + g); r",
    "g = 1; function h(n) { hostCall(function() return n); if (n == 2) g = 20; return n; } function f(n) return h(n) + g; "
    "var r = []; for (i in 0...4) r.push(g + f(i) + g); r"));

// A range loop whose body is one compound assignment with the host in it: the operator table
// replaced before the loop, or by the text form of the operand, which reads the locals by name
// or fails in a later pass.
class OneStepLoopsWithTheHost : public SameAsTheTreeWalk {};

TEST_P(OneStepLoopsWithTheHost, LeaveWhatTheTreeWalkLeaves) {
    const std::vector<std::string> seen = outcomesWithTheHost(GetParam());
    EXPECT_EQ(seen[0], seen[1]);
}

INSTANTIATE_TEST_SUITE_P(Values, OneStepLoopsWithTheHost, testing::Values(
    "self.binops.set('+=', self.binops.get('-=')); var s = 0; for (i in 0...5) s += i; s",
    "var s = 'a'; var t = spoken(function() { self.binops.set('+=', self.binops.get('-=')); return '' + self.locals['i'].r; }); "
    "for (i in 0...4) s += t; s",
    "function f() { var s = 1; var t = spoken(function() return self.locals['s'].r + '|'); for (i in 0...3) s += t; return s; } f()",
    "var k = 0; var t = spoken(function() { k++; if (k == 2) throw 'late'; return 'b'; }); var s = 2; for (i in 0...4) s += t; s",
    // A setter's script code that fails in a later pass, caught around the update or not.
    "var k = 0; var w = watched(function(v) { k++; if (k == 2) throw 'late'; }); for (i in 0...4) w.v = 1 - w.v; w.v",
    "var k = 0; var w = watched(function(v) { k++; if (k == 2) throw 'late'; }); var r = []; "
    "for (i in 0...4) { try { w.v = w.v + 1; } catch (e:String) r.push(e); r.push(w.v); r.push(k); } r",
    "var w = watched(null);\nfor (i in 0...2)\n  w.nothing = w.nothing + 1;"));

// A comparison that branches, with its operator replaced in the table before the run or while it
// goes on, by another comparison or by a script function.
INSTANTIATE_TEST_SUITE_P(ComparisonsThatBranch, SameValueWithTheHost, testing::Values(
    "self.binops.set('<', self.binops.get('>')); var r = []; for (i in 0...4) if (i < 2) r.push(i); r",
    "var r = []; for (i in 0...5) { if (i == 2) self.binops.set('<', self.binops.get('>=')); if (i < 3) r.push(i); "
    "var k = 0; while (k < 2) { k++; r.push(k); } } r",
    "self.binops.set('==', function(a, b) return a + b); var r = []; for (i in -1...3) { if (i == 0) r.push(i); } r",
    "function f(n) { if (n < 2) return n; return f(n - 1) + f(n - 2); } var a = f(6); "
    "self.binops.set('<', function(x, y) return true); [a, f(6)]",
    // (a branch to the check of an operator, which a callee replaces after it was checked)
    "function f(n) { if (n < 1) return 1; if (n == 2) self.binops.set('+', self.binops.get('*')); return f(n - 1) + 2 + f(n - 1); } "
    "var r = [f(3), f(1)]; r"));

// A Binary that returns its value, with its operator replaced before the calls or by a callee
// while the caller's Binary waits for its operands.
INSTANTIATE_TEST_SUITE_P(ReturnsOfBinaries, SameValueWithTheHost, testing::Values(
    "function f(a, b) return a - b; var x = f(5, 2); self.binops.set('-', self.binops.get('*')); [x, f(5, 2)]",
    "function g(n) { if (n == 0) self.binops.set('+', function(a, b) return a * 10 - b); return n; } "
    "function f(n) { if (n < 1) return g(n); return f(n - 1) + g(n); } var r = [f(3), f(2)]; r",
    "function f(n) { var k = n + 1; return k * 2; } var x = f(2); self.binops.set('*', function(a, b) return 'r' + a + b); [x, f(2)]",
    "function f(n) return n - 1; var x = f(5); self.binops.set('-', function(a, b) return 'r' + a + b); [x, f(5)]",
    "function f(n) return n; function s(a, b) return f(a) - f(b); var x = s(5, 2); "
    "self.binops.set('-', self.binops.get('*')); [x, s(5, 2)]",
    "function p(a, b) return a + b; var x = [p(5, 2), p(1.5, 2)]; self.binops.set('+', self.binops.get('-')); "
    "x.push(p(5, 2)); x.push(p(1.5, 2)); x"));

// A result made in its first operand's register, with the operator replaced while the second
// operand runs.
INSTANTIATE_TEST_SUITE_P(ResultsInTheFirstOperandsRegisterWithTheHost, SameValueWithTheHost, testing::Values(
    "function g() { self.binops.set('+', self.binops.get('-')); return 1; } var r = [(2 + 3) + g(), (2 + 3) + g()]; r"));

// A return inside a body's statements leaves the pending return value empty, whatever the host
// had left there, in a call's body and at the top level.
INSTANTIATE_TEST_SUITE_P(ReturnsLeaveNoPendingValue, SameValueWithTheHost, testing::Values(
    "function f(n) { if (n < 2) return n; return f(n - 1) + 1; } self.returnValue = 'left'; var r = [f(3), self.returnValue]; "
    "self.returnValue = [1, 2]; r.push(f(1)); r.push(self.returnValue); self.returnValue = 'top'; if (r.length > 0) return r; 0",
    // (set by a callee deep in calls that returned through the value before)
    "function g(v) { self.returnValue = v; return 0; } function f(n) { if (n < 1) return g('deep'); return f(n - 1) + 1; } "
    "function h(n) { if (n < 2) return n; return h(n - 1) + h(n - 2); } var r = [h(5), f(3), self.returnValue, h(4), self.returnValue]; "
    "self.returnValue = 'late'; r.push(h(3)); r.push(self.returnValue); r"));

// Members of number types read and written as numbers, in updates in place and in the full steps:
// fields of each size, an Int field's wrap, truncation and saturation, other kinds of values
// written (an Int to a Float field, text, null, a truth), NaN and infinities, properties through
// accessors, setters that run script code, a site meeting members of other classes and records in
// turn, a sprite's members, also once it was destroyed.
INSTANTIATE_TEST_SUITE_P(NumberMembers, SameValueWithTheHost, testing::Values(
    "var d = dials(); var r = []; for (i in 0...4) { d.f64 = d.f64 + 0.25; d.f32 = d.f32 * 3 + 1; d.i32 = d.i32 + 7; "
    "d.u8 += 100; d.i16 = 3 - d.i16; d.i64++; r.push([d.f64, d.f32, d.i32, d.u8, d.i16, d.i64]); } r",
    "var d = dials(); d.i32 = 2147483647; d.i32 = d.i32 + 1; var r = [d.i32]; d.u32 = 0; d.u32 = d.u32 - 1; r.push(d.u32); "
    "d.i16 = 40000; r.push(d.i16); d.i32 = 2.7; r.push(d.i32); d.i32 = -2.7; r.push(d.i32); d.i32 = d.i32 + 0.5; r.push(d.i32); "
    "d.u32 = 3e9; r.push(d.u32); d.i64 = 3e9; r.push(d.i64); d.i64 = d.i64 * 4; r.push(d.i64); d.u64 = -1; r.push(d.u64); "
    "for (i in 0...3) d.i8 = d.i8 - 100; r.push(d.i8); d.u8 = 255; d.u8 += 1; r.push(d.u8); for (k in [300, -5, 70000]) { "
    "d.u8 = k; d.i16 = k; d.u64 = k; d.u8 = d.u8 + 1; r.push([d.u8, d.i16, d.u64]); } r",
    "var d = dials(); var r = []; for (v in [3, '2.5', null, true, 'x', [1], 7.5]) { d.f64 = v; d.i32 = v; d.f32 = v; "
    "r.push([d.f64, d.i32, d.f32]); } r",
    "var d = dials(); var r = []; for (v in [0 / 0, 1 / 0, -1 / 0, 1e308 * 10, -1e308]) { d.f64 = v; d.f32 = v; d.i32 = v; "
    "d.u8 = v; d.i64 = v; d.u64 = v; d.f64 = d.f64 + 1; d.i32 = d.i32 - 1; r.push([d.f64, d.f32, d.i32, d.u8, d.i64, d.u64]); } r",
    // (truths of comparisons written back to the member they compare)
    "var d = dials(); var w = watched(null); var r = []; for (i in 0...3) { d.i32 = d.i32 == i; d.f64 = d.f64 < 1; d.u8 = 2 > d.u8; "
    "w.n = w.n == 1; w.v = 0 < w.v; r.push([d.i32, d.f64, d.u8, w.n, w.v]); w.n = 1; } r",
    "var d = dials(); var r = []; for (i in 0...6) { d.clamped = d.clamped + 3; d.doubled = d.doubled + 5; d.half = d.half + 1; "
    "r.push([d.clamped, d.doubled, d.half, d.f64, d.fixed]); } r",
    "var r = []; var w = watched(function(v) r.push('set ' + v)); for (i in 0...3) { w.n = w.n + 2; w.v = w.n * 0.5; w.n += 1; "
    "w.v = 'q'; w.n = 2.9; } r.push(w.n); r.push(w.v); r",
    "var k = 1; var w = watched(function(v) k = k + v); for (i in 0...4) { w.n = w.n + k; w.n += 1; w.v = k; } var r = [w.n, w.v, k]; r",
    "var w = watched(function(v) if (v > 4) self.binops.set('+', self.binops.get('-'))); var r = []; "
    "for (i in 0...4) { w.n = w.n + 3; r.push(w.n); } r",
    "var d = dials(); var w = watched(null); var r = []; for (i in 0...6) { var o = i % 3 == 0 ? d : i % 3 == 1 ? w : {v: 0.5}; "
    "o.v = o.v + 1.5; o.v += 2; r.push(o.v); } r",
    "import orb.OrbSprite; var s = new OrbSprite(); var r = []; for (i in 0...3) { s.x = s.x + 1; s.alpha = 1 - s.alpha * 0.5; "
    "s.angle += 10; s.scale.x = s.scale.x * 2; s.scale.y += 0.5; r.push([s.x, s.alpha, s.angle, s.scale.x, s.scale.y]); } r",
    "import orb.OrbSprite; var s = new OrbSprite(); s.destroy(); var r = []; for (i in 0...3) { s.x = s.x + 1; "
    "s.alpha = 1 - s.alpha; s.y = 0 / 0; s.angle = s.angle - 1e308 * 10; r.push([s.x, s.alpha, s.y, s.angle]); } r"));

// Number members stepped (`o.m++`, `--o.m`) and updated by a number in place (`o.m += k`,
// `o.m -= 0.5`): their old and new values, setters that run script code seeing each write, a
// setter's script code replacing the operator or the object the loop steps, a site meeting members
// of other classes and records in turn, a sprite's members, also once it was destroyed.
INSTANTIATE_TEST_SUITE_P(NumberMembersStepped, SameValueWithTheHost, testing::Values(
    "var d = dials(); var r = []; for (i in 0...3) { r.push(d.i32++); r.push(--d.u8); d.f32 += 0.5; d.i16 -= 3; "
    "r.push(++d.clamped); r.push(d.doubled++); d.half -= 1; r.push([d.f32, d.i16, d.doubled, d.half, d.f64]); } r",
    "var k = 0; var w = watched(function(v) k++); var r = []; for (i in 0...3) { r.push(w.n++); r.push(++w.v); "
    "w.v -= k; w.n += k; r.push([w.n, w.v]); } r.push(k); r",
    "var w = watched(function(v) if (v > 4) self.binops.set('+=', self.binops.get('-='))); var r = []; "
    "for (i in 0...4) { w.n += 3; w.v++; r.push([w.n, w.v]); } r",
    "var b = dials(); var a = watched(null); a.onSet = function(v) a = b; var r = []; "
    "for (i in 0...3) { a.v++; a.v += 2; r.push([a.v, b.v]); } r",
    "var d = dials(); var w = watched(null); var r = []; for (i in 0...6) { var o = i % 3 == 0 ? d : i % 3 == 1 ? w : {v: 0.5}; "
    "o.v++; o.v -= 0.25; r.push(--o.v); } r",
    "import orb.OrbSprite; var s = new OrbSprite(); var dt = 0.25; var r = []; for (i in 0...3) { r.push(s.x++); --s.alpha; "
    "s.angle += 10; s.y -= dt; ++s.scale.x; r.push([s.x, s.alpha, s.angle, s.y, s.scale.x]); } r",
    "import orb.OrbSprite; var s = new OrbSprite(); s.destroy(); var r = []; for (i in 0...3) { s.x++; --s.alpha; "
    "s.angle += 10; s.y -= 0.25; r.push([s.x, s.alpha, s.angle, s.y]); } r"));

TEST_P(SameWithTheHost, InAllItLeaves) {
    const std::vector<std::string> seen = outcomesWithTheHost(GetParam());
    EXPECT_EQ(seen[0], seen[1]);
}

// Fields of names read where they are used that fail: of null, of a name unknown or made so by
// the interpreter's variables reset, of values with no such member, a getter that throws.
INSTANTIATE_TEST_SUITE_P(FieldOperands, SameWithTheHost, testing::Values(
    "var o = null; var r = 0;\nfor (i in 0...2)\n  r = o.x + 1;\nr",
    "nope.x * 2;",
    "var o = {x: 1};\no.x + nope;",
    "var o = {x: 1}; var k = 0;\nfor (i in 0...3) {\n  if (i == 2) o = null;\n  k = k + o.x;\n}\nk",
    "var o = {f: function() return 1, s: 'a'};\nvar r = [o.s - 1];\no.f + 1;",
    "var d = 5;\nd.x + 1;",
    "var o = {x: 1};\nvar t = null;\nt.x = o.x;",
    "var k = 0; var p = peeked(function() { k++; if (k == 3) throw 'late'; return k; }); var o = {x: 1}; var r = [];\n"
    "for (i in 0...4)\n  r.push(o.x + p.v);\nr",
    "g = {x: 1}; var p = peeked(self.resetVariables); var r = [];\nfor (i in 0...2) {\n  r.push(g.x);\n  r.push(p.v);\n}\nr"));

INSTANTIATE_TEST_SUITE_P(NumberMembers, SameWithTheHost, testing::Values(
    "var d = dials();\nfor (i in 0...3)\n  d.fixed = d.fixed + 1;",
    "var d = dials();\nd.half = 3;\nd.nothing = d.half;",
    "var d = dials(); var k = 0;\nfor (i in 0...3) {\n  d.i32 = d.i32 + i;\n  if (i == 1) d = null;\n  k = d.i32;\n}\nk",
    "import orb.OrbSprite; var s = new OrbSprite(); s.destroy();\nfor (i in 0...2)\n  s.scale.x = s.scale.x + 1;"));

// Stepped number members that fail: read-only, through a getter that throws, the interpreter's
// variables reset by a setter's script code.
INSTANTIATE_TEST_SUITE_P(NumberMembersStepped, SameWithTheHost, testing::Values(
    "var d = dials();\nfor (i in 0...3)\n  d.fixed++;",
    "var d = dials();\nfor (i in 0...3)\n  d.fixed -= 1;",
    "var k = 0; var p = peeked(function() { k++; if (k == 2) throw 'late'; return k; });\nfor (i in 0...3)\n  p.v++;",
    "g = 1; var w = watched(function(v) if (v > 2) self.resetVariables());\nfor (i in 0...4) {\n  w.n++;\n  g += w.n;\n}\ng"));

// Every member of the test objects' classes and of a sprite's, live and destroyed, stepped and
// updated by a number as the tree walk does it, whatever kind of value it holds (set to 3 first
// where it takes it, so that what a member held before, an object's id among them, is no part of
// the outcome).
TEST(Machine, StepsEveryMemberAsTheTreeWalk) {
    const struct {
        const char* className;
        const char* made;
    } kinds[] = {
        {"test.machine.Dials", "dials()"},
        {"test.machine.Watched", "watched(function(v) seen.push(v))"},
        {"orb.OrbSprite", "new OrbSprite()"},
        {"orb.OrbSprite", "{ var s = new OrbSprite(); s.destroy(); s; }"},
    };
    for (const auto& kind : kinds) {
        const rt::ClassInfo* c = rt::ClassInfo::byName(kind.className);
        ASSERT_NE(c, nullptr) << kind.className;
        for (const rt::Member* m : c->instanceFields()) {
            const std::string f = "o." + m->name.str();
            const std::string text = "import orb.OrbSprite; var seen = []; var o = " + std::string(kind.made) +
                                     "; var k = 2; var r = [];\ntry " + f + " = 3 catch (e: Dynamic) {}\nfor (i in 0...3) {\n  r.push(" + f + "++);\n  r.push(--" + f +
                                     ");\n  " + f + " += k;\n  " + f + " -= 0.5;\n  r.push(" + f + ");\n}\nr.push(seen); r";
            const std::vector<std::string> seen = outcomesWithTheHost(text);
            EXPECT_EQ(seen[0], seen[1]) << text;
        }
    }
}

// A member updated in place whose setter runs script code: what that code changed (a global, the
// operator table) is what the next pass sees.
TEST(Machine, SeesWhatASettersScriptCodeChanged) {
    const std::vector<std::string> global = outcomesWithTheHost(
        "g = 1; var w = watched(function(v) g = g + v); var r = []; for (i in 0...3) { w.v = w.v + 2; r.push(g); } r");
    EXPECT_TRUE(global[0].starts_with("Array:[Int:3, Int:7, Int:13] ")) << global[0];
    const std::vector<std::string> op = outcomesWithTheHost(
        "var w = watched(function(v) self.binops.set('+', self.binops.get('*'))); for (i in 0...3) w.v = w.v + 3; w.v");
    EXPECT_TRUE(op[0].starts_with("Float:27 ")) << op[0];
}

// Every member of the interpreter, used by native code between a body's reads of a local, a
// global and an operator, in a loop and in a function that captured a local: each method handed to
// native code and called with each row of arguments (names, numbers, the tables, operators; what
// its parameters take of them), each field written from native code with each row's value (what it
// held as the script began, a copy of a table, null, a number). The machine sees what each changed
// as the tree walk does.
TEST(Machine, SeesWhatEachOfTheInterpretersMembersChanges) {
    const rt::ClassInfo* interp = rt::ClassInfo::byName("quorvex.hscript.Interp");
    ASSERT_NE(interp, nullptr);
    struct Row {
        std::vector<std::string> args;
        std::string field;
    };
    const Row kRows[] = {{{"'g'", "7", "[1]", "'k'"}, "m"},
                         {{"'+'", "self.binops.get('*')", "'g'", "null"}, "self.duplicate(m)"},
                         {{"self.variables", "'g'", "9"}, "null"},
                         {{"self.binops", "'+'", "self.binops.get('-')"}, "7"}};
    for (const rt::Member& m : interp->ownInstanceMembers())
        for (const Row& row : kRows) {
            const std::string name = m.name.str();
            std::string use = "attempt(hostSet, self, '" + name + "', " + row.field + ")";
            if (m.kind == rt::Member::Kind::Method) {
                use = "attempt(m";
                for (int32_t i = 0; i < (m.arity < 0 ? 2 : m.arity); ++i) use += ", " + row.args[i % row.args.size()];
                use += ")";
            }
            const std::string pass = "var before = k + g; " + use + "; r.push([before, k + g, k * g]);";
            for (const std::string& text :
                 {"var k = 1; g = 2; var m = self." + name + "; var r = []; for (i in 0...2) { " + pass + " } r",
                  "var k = 1; g = 2; var m = self." + name + "; var f = function(n) { var r = []; for (i in 0...n) { " + pass +
                      " } return r; }; f(2)"}) {
                const std::vector<std::string> seen = outcomesWithTheHost(text);
                EXPECT_EQ(seen[0], seen[1]) << text;
            }
        }
}

// The nesting limit is reached at the same depth of recursion, through calls between bodies the
// machine runs, with and without loops, and through a call of a function value by name.
TEST(Machine, KeepsTheNestingLimit) {
    for (const std::string f : {"function f(n) { for (i in 0...1) {} return n == 0 ? 0 : 1 + f(n - 1); } ",
                                "function f(n) { return n == 0 ? 0 : 1 + f(n - 1); } ",
                                "function f(n) { if (n == 0) return 0; var k = f(n - 1); return k + 1; } ",
                                "function g(n) return f(n); function f(n) { return n == 0 ? 0 : 1 + g(n - 1); } ",
                                "var o = {}; function f(n) { return n == 0 ? 0 : 1 + o.f(n - 1); } o.f = f; ",
                                // (frames of many registers)
                                "function f(n) { var a = [n, n, n, n, n, n, n, n, n, n, n, n]; return n == 0 ? 0 : a[0] - n + 1 + f(n - 1); } "}) {
        auto deepest = [&](Interp& in) {
            int lo = 1, hi = 4000;
            while (lo + 1 < hi) {
                const int mid = (lo + hi) / 2;
                if (failure(f + "f(" + std::to_string(mid) + ")", false, &in) == "nothing raised") lo = mid;
                else hi = mid;
            }
            return lo;
        };
        auto machine = rt::make<Interp>();
        auto walk = rt::make<TreeWalkOnly>();
        const int limit = deepest(*walk);
        EXPECT_GT(limit, 100) << f;
        // Under AddressSanitizer the native stack's room ends the nesting before the level count
        // does, and the two paths' frames differ in size there: their depths agree within a margin.
        if constexpr (rt::kAddressSanitized) EXPECT_NEAR(deepest(*machine), limit, limit / 10) << f;
        else EXPECT_EQ(deepest(*machine), limit) << f;
        EXPECT_EQ(failure(f + "f(" + std::to_string(limit + 1) + ")", false, machine.get()),
                  "Script nesting too deep (stack overflow)")
            << f;
    }
}

// A break or continue thrown through a call by name ends or continues the loop around the call,
// at the top level and in a body some calls deep.
TEST(Machine, SignalsThroughCallsReachTheLoopAroundThem) {
    const struct {
        const char* text;
        const char* value;
    } cases[] = {
        {"var n = 0; var m = 0; while (n < 9) { n++; if (n == 2) self.expr(cnt); m += n; if (n == 4) self.expr(brk); }; [n, m]",
         "Array:[Int:4, Int:8] | "},
        {"function f(k) { var n = 0; var m = 0; while (n < 9) { n++; if (n == 2) self.expr(cnt); m += n; "
         "if (n == k) self.expr(brk); } return k > 3 ? f(k - 1) + m : m; } var r = [f(5), f(3)]; r",
         "Array:[Int:25, Int:4] | "},
    };
    for (const auto& c : cases) {
        auto machine = rt::make<Interp>();
        auto walk = rt::make<TreeWalkOnly>();
        std::vector<std::string> seen;
        for (Interp* in : {static_cast<Interp*>(machine.get()), static_cast<Interp*>(walk.get())}) {
            in->setVar("self", rt::Value(in));
            in->setVar("brk", rt::Value(parse("break")));
            in->setVar("cnt", rt::Value(parse("continue")));
            seen.push_back(outcome(*in, c.text));
            in->resetVariables();
        }
        EXPECT_EQ(seen[0], seen[1]) << c.text;
        EXPECT_TRUE(seen[0].starts_with(c.value)) << seen[0];
    }
}

// A host function called from a body reads the body's locals, once it has them put in place.
TEST(Machine, LocalsStayReadableByName) {
    auto in = rt::make<Interp>();
    in->setVar("self", rt::Value(in));
    in->setVar("names", rt::Value(rt::makeFunction("names", 0, [in = in.get()](std::span<const rt::Value>) {
        std::string out;
        in->syncLocals();
        for (const LocalSlot& l : in->locals)
            if (l.var) out += l.name.str() + "=" + l.var->r.toString() + " ";
        return rt::Value(out);
    })));
    EXPECT_EQ(shown(run("function f(a) { var b = a * 2; for (i in 0...1) b += i; return names(); } f(4)", in.get())),
              "String:a=4 b=8 ");
    EXPECT_EQ(shown(run("function f(a) { for (i in 0...1) self.locals['a'].r = 9; return a; } f(1)", in.get())), "Int:9");
    // Bodies without loops run on the machine too.
    EXPECT_EQ(shown(run("function f(a) { var b = a * 2; return names(); } f(4)", in.get())), "String:a=4 b=8 ");
    EXPECT_EQ(shown(run("function f(a) { self.locals['a'].r = 9; return a; } f(1)", in.get())), "Int:9");
    EXPECT_EQ(shown(run("function g(a) return names(); function f(a) { var b = g(a + 1); return b + names(); } f(1)", in.get())),
              "String:a=2 a=1 b=a=2  ");
    // Called from bodies the machine runs, with captured locals before the parameters.
    EXPECT_EQ(shown(run("function g(a, b) return names(); function f(a) return g(a, a + 1) + names(); f(1)", in.get())),
              "String:a=1 b=2 a=1 ");
    EXPECT_EQ(shown(run("var c = 3; function h(a, c) return names(); function f(a) return h(a, 4); f(1)", in.get())),
              "String:c=4 a=1 ");
    EXPECT_EQ(shown(run("function g(a) { self.locals['a'].r = a * 10; return a; } function f(a) return g(a) + a; f(2)", in.get())),
              "Int:22");
    // Parameters written before they are read by name.
    EXPECT_EQ(shown(run("function g(a, b) { a += 5; b = a * 2; return names(); } function f(a) return g(a, a); f(1)", in.get())),
              "String:a=6 b=12 ");
    in->resetVariables();
}

// A body rewritten by name runs as rewritten from its next run on.
TEST(Machine, FollowsRewrittenBodies) {
    auto in = rt::make<Interp>();
    const ExprRef tree = parse("function f(x) { for (i in 0...1) {} return x + 1; }");
    in->execute(tree.get());
    EXPECT_EQ(shown(run("f(1)", in.get())), "Int:2");
    const Expr* fn = kindOf(tree.get()) == ExprDef::EFunction ? tree.get() : argArray(*tree->e, 0)->items[0].as<Expr>();
    const Expr* ret = argArray(*argExpr(*fn->e, 1)->e, 0)->items[1].as<Expr>();
    rt::setProperty(rt::Value(argExpr(*ret->e, 0)), "e", rt::Value(parse("x * 10")->e));
    EXPECT_EQ(shown(run("f(3)", in.get())), "Int:30");
    rt::setProperty(rt::Value(ret), "e", rt::Value(parse("{ var s = 0; for (i in 0...x) { try { if (i > 2) break; } catch (e:Dynamic) {} s += i; } s; }")->e));
    EXPECT_EQ(shown(run("f(10)", in.get())), "Int:3");
}

// A tree outside loops whose Arith step gave way has the body's program made again once, with the
// full steps of every tree, for the calls after it; those calls keep it. A tree that reads a local
// declared as a text has its steps from the first.
TEST(Machine, AnArithmeticTreeThatGaveWayHasItsStepsFromTheNextCall) {
    auto in = rt::make<Interp>();
    const ExprRef tree = parse("function f(a) return a + 2 + a; function g(a) { var t = 'x'; return t + a + a; }");
    in->execute(tree.get());
    const rt::Array& functions = *argArray(*tree->e, 0);
    const Expr* body = argExpr(*functions.items[0].as<Expr>()->e, 1);
    const Expr* textBody = argExpr(*functions.items[1].as<Expr>()->e, 1);
    EXPECT_EQ(shown(run("g(1)", in.get())), "String:x11");
    ASSERT_TRUE(textBody->machine && textBody->machine->waiting.empty());
    EXPECT_EQ(shown(run("f(1)", in.get())), "Int:4");
    const MachineProgram* first = body->machine.get();
    ASSERT_TRUE(first && !first->fullFallbacks && !first->waiting.empty());
    EXPECT_EQ(shown(run("f(1)", in.get())), "Int:4");
    EXPECT_EQ(body->machine.get(), first);
    EXPECT_EQ(shown(run("f('x')", in.get())), "String:x2x");
    EXPECT_EQ(shown(run("f(1)", in.get())), "Int:4");
    const MachineProgram* again = body->machine.get();
    ASSERT_TRUE(again && again != first && again->fullFallbacks);
    EXPECT_EQ(shown(run("var r = [f('y'), f(2)]; r", in.get())), "Array:[y2y,6]");
    EXPECT_EQ(body->machine.get(), again);
}

// The nodes of one name or of one constant share their kind's value: rewriting one of them by name
// leaves the others as they were, on the machine and on the tree walk alike.
TEST(Machine, ARewriteOfOneNodeOfANameOrConstantLeavesTheOthers) {
    class TreeWalk final : public Interp {};
    const rt::Ref<Interp> machine = rt::make<Interp>(), walk = rt::make<TreeWalk>(), written = rt::make<TreeWalk>();
    const ExprRef tree = parse("function f(x, y) return x * 10 + x + 2 * 2;");
    machine->execute(tree.get());
    EXPECT_EQ(shown(run("f(1, 100)", machine.get())), "Int:15");
    const Expr* fn = kindOf(tree.get()) == ExprDef::EFunction ? tree.get() : argArray(*tree->e, 0)->items[0].as<Expr>();
    const Expr* sum = argExpr(*argExpr(*fn->e, 1)->e, 0);
    const Expr* firstX = argExpr(*argExpr(*argExpr(*sum->e, 1)->e, 1)->e, 1);
    const Expr* firstTwo = argExpr(*argExpr(*sum->e, 2)->e, 1);
    rt::setProperty(rt::Value(firstX), "e", rt::Value(parse("y")->e));
    rt::setProperty(rt::Value(firstTwo), "e", rt::Value(parse("3")->e));
    walk->execute(tree.get());
    const ExprRef asWritten = parse("function f(x, y) return y * 10 + x + 3 * 2;");
    written->execute(asWritten.get());
    const std::string expected = shown(run("f(1, 100)", written.get()));
    EXPECT_EQ(expected.substr(expected.find(':')), ":1007");
    EXPECT_EQ(shown(run("f(1, 100)", machine.get())), expected);
    EXPECT_EQ(shown(run("f(1, 100)", walk.get())), expected);
}

// A body known to match its tree from an earlier call is checked again once code other than the
// machine's own steps ran: here a host function rewrites a body from within a call of it, from a
// body run on the machine and from one run on the resolved form (which then calls a body that
// changes nothing).
TEST(Machine, SeesBodiesRewrittenBetweenCalls) {
    for (const char* g : {"function g() rewrite();",
                          "function k() return 0; function g() { try { rewrite(); k(); return 0; } catch (e:Dynamic) {} return 1; }"}) {
        auto in = rt::make<Interp>();
        const ExprRef tree = parse("function f(x) { if (x == 0) { g(); return f(1); } return x + 1; }");
        in->execute(tree.get());
        const Expr* fn = kindOf(tree.get()) == ExprDef::EFunction ? tree.get() : argArray(*tree->e, 0)->items[0].as<Expr>();
        const Expr* ret = argArray(*argExpr(*fn->e, 1)->e, 0)->items[1].as<Expr>();
        in->setVar("rewrite", rt::Value(rt::makeFunction("rewrite", 0, [ret](std::span<const rt::Value>) {
            rt::setProperty(rt::Value(argExpr(*ret->e, 0)), "e", rt::Value(parse("x * 10")->e));
            return rt::Value();
        })));
        EXPECT_EQ(shown(run(std::string(g) + " var r = [f(5), f(0), f(3)]; r", in.get())), "Array:[6,10,30]") << g;
    }
}

// The same while two bodies are called in turn, each known to match its tree from its last call:
// the rewrite, from the host or from a body that calls it, is seen by the next call of the one it
// rewrote, and each is known again as it is called after.
TEST(Machine, SeesABodyRewrittenBetweenCallsOfTwoBodiesInTurn) {
    for (const char* rewriting : {"rewrite()", "g()"}) {
        auto in = rt::make<Interp>();
        const ExprRef tree = parse("function f(x) { return x + 1; } function h(x) return x - 1; function g() { rewrite(); return 0; }");
        in->execute(tree.get());
        const Expr* fn = argArray(*tree->e, 0)->items[0].as<Expr>();
        const Expr* ret = argArray(*argExpr(*fn->e, 1)->e, 0)->items[0].as<Expr>();
        in->setVar("rewrite", rt::Value(rt::makeFunction("rewrite", 0, [ret](std::span<const rt::Value>) {
            rt::setProperty(rt::Value(argExpr(*ret->e, 0)), "e", rt::Value(parse("x * 10")->e));
            return rt::Value();
        })));
        const std::string script = std::string("var t = ''; for (i in 1...5) { t += f(i) + ',' + h(i) + ','; if (i == 2) ") + rewriting +
                                   "; t += f(i) + ';'; } t";
        EXPECT_EQ(shown(run(script, in.get())), "String:2,0,2;3,1,20;30,2,30;40,3,40;") << rewriting;
    }
}

// The same when the rewrite is made from within the other of the two bodies (directly, through a
// body it calls, through a failure it catches), the one called before the rewritten one was last
// known to match its tree: the next call of the rewritten body sees it.
TEST(Machine, SeesABodyRewrittenByTheOtherOfTwoBodiesCalledInTurn) {
    for (const char* other : {"function h(x) { if (x == 2) rewrite(); return x - 1; }",
                              "function g() { rewrite(); return 0; } function h(x) { if (x == 2) g(); return x - 1; }",
                              "function h(x) { try { if (x == 2) { rewrite(); throw 'done'; } } catch (e:Dynamic) {} return x - 1; }"}) {
        // On the machine, then on the tree walk, each rewriting a tree of its own.
        std::string seen[2];
        for (int walk = 0; walk < 2; ++walk) {
            const rt::Ref<Interp> in = walk ? rt::Ref<Interp>(rt::make<TreeWalkOnly>()) : rt::make<Interp>();
            const ExprRef tree = parse("function f(x) { return x + 1; }");
            in->execute(tree.get());
            const Expr* fn = kindOf(tree.get()) == ExprDef::EFunction ? tree.get() : argArray(*tree->e, 0)->items[0].as<Expr>();
            const Expr* ret = argArray(*argExpr(*fn->e, 1)->e, 0)->items[0].as<Expr>();
            in->setVar("rewrite", rt::Value(rt::makeFunction("rewrite", 0, [ret](std::span<const rt::Value>) {
                rt::setProperty(rt::Value(argExpr(*ret->e, 0)), "e", rt::Value(parse("x * 10")->e));
                return rt::Value();
            })));
            // (Sums of numbers alone, so that nothing else the loop does calls out.)
            seen[walk] = shown(run(std::string(other) + " var s = 0; for (i in 1...5) s += f(i) * 100 + h(i); s", in.get()));
        }
        EXPECT_EQ(seen[0], seen[1]) << other;
        EXPECT_EQ(seen[0].substr(seen[0].find(':')), ":7506") << other;
    }
}

// A function that drops the last hold on itself while its body runs, defined from a tree that
// nothing else keeps: its body stays until the run has left it, and the node entered last, the
// value and any error after it are the tree walk's (also when the body failed inside a try).
TEST(Machine, KeepsABodyDroppedWhileItRuns) {
    const char* const cases[][2] = {
        {"function f(x) { f = null; return x + 1; }", "f(1)"},
        {"function f(x) { f = null; return x + 1; }", "var r = f(1); r"},
        {"function f(n) { if (n == 0) { f = null; return 0; } return f(n - 1) + 1; }", "f(3)"},
        {"function f(x) { f = null; return x; }", "var g = f; var r = g(2); g = null; r + 1"},
        {"function f(x) { f = null; return x.y; }", "var n = 0; try { f(1); } catch (e:Dynamic) { n = 1; } n"},
        {"function f(x) { f = null; return x + 1; }", "f(1) + missing"},
    };
    for (const auto& [definition, use] : cases) {
        auto machine = rt::make<Interp>();
        auto walk = rt::make<TreeWalkOnly>();
        for (Interp* in : {machine.get(), static_cast<Interp*>(walk.get())}) {
            in->execute(parse(definition).get());
            in->execute(parse("0").get());  // the interpreter's hold moves off the definition's tree
        }
        EXPECT_EQ(outcome(*machine, use), outcome(*walk, use)) << definition << " then " << use;
    }
}

// A frame remembers where it found a global only until code runs that may move the globals.
TEST(Machine, FindsGlobalsAgainAfterTheyMove) {
    auto in = rt::make<Interp>();
    in->setVar("self", rt::Value(in));
    EXPECT_EQ(shown(run("early = 0; function f() return 1; function g() { self.variables.remove('early'); return 0; } "
                        "var r = [f(), g(), f()]; r",
                        in.get())),
              "Array:[1,0,1]");
    in->resetVariables();
}

// The machine runs what loops and calls need and leaves a jump out of a node it hands to the
// tree walk to the resolved form.
TEST(Machine, CompilesEveryConstruct) {
    auto runnable = [](const std::string& text) { return compileMachine(parse(text).get())->runnable; };
    const char* const constructs[] = {
        "var o = {x: 0}; for (i in 0...9) { o.x = o.x + 1; } o.x;",
        "function fib(n) { if (n < 2) return n; return fib(n - 1) + fib(n - 2); }",
        "var n = 0; try { n = 1; } catch (e:Dynamic) {} switch (n) { case 1: n++; } n;",
        "for (i in 0...3) { try { break; } catch (e:Dynamic) {} }",
        "var n = 0; while (true) { n = n + (if (n >= 4) break else 1); }",
        "break;",
        "function f() { function g(k) return k < 1 ? 0 : g(k - 1); return g(3); } do { throw f(); } while (false);",
        "import orb.OrbSprite; enum E { A; B(x:Int); } using StringTools; var m = ['a' => new OrbSprite()]; m;",
        "f() = 1; f() += 1; ++(1); [1, 2 => 3];",
        "switch ({}) { case [] if (true): 2; case _: 1; } @:meta var x:Int = (1 : Int);",
    };
    for (const char* text : constructs) EXPECT_TRUE(runnable(text)) << text;
    // A tree built deeper than any parsed text nests runs on the resolved form.
    ExprRef deep = parse("1");
    for (int i = 0; i < 1100; ++i) deep = Tools::mk(ExprDef::make(ExprDef::EParent, {rt::Value(deep)}), deep.get());
    EXPECT_FALSE(compileMachine(deep.get())->runnable);
}

// Every step gives back the references it took: once the interpreter is gone, a run leaves no
// object behind, whichever steps its arrays, records and functions went through.
TEST(Machine, LeavesNoObjectBehind) {
    const char* const scripts[] = {
        "var a = [[1], [2]]; for (i in 0...3) { a[0] = a[1]; a[1] = [i]; } a[0][0]",
        "var a = [[1]]; for (i in 0...3) { var b = a[0]; a[0] = [b]; } a.length",
        "var o = {x: [1]}; for (i in 0...3) { o.x = [o.x]; o.y = o.x; } o.y.length",
        "var o = {x: {y: [2]}}; var n = 0; for (i in 0...3) n += o.x.y[0]; n",
        "function f(a) { if (a.length > 3) return a; return f(a.concat([a])); } f([[]]).length",
        "function mk(v) return function() return v; var fs = [for (i in 0...3) mk([i])]; fs[1]()[0]",
        "var r = []; for (i in 0...4) r.push({v: [i]}); var s = r[2].v; s[0]",
        "var a = [1]; var t = a == null ? [] : a; if (t != null) t.push(2); t.length",
        // (What the registers of calls' frames held, few or many, and frames a failure left.)
        "function f(n) { var t = [n, [n]]; return n < 1 ? t.length : f(n - 1) + t[0]; } f(6)",
        "function f(n) { var t = [n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, [n]]; return n < 1 ? 0 : f(n - 1) + t[0]; } f(6)",
        "function f(n) { var t = [[n]]; if (n == 0) throw t; return f(n - 1); } var r = 0; try f(5) catch (e:Dynamic) r = e.length; r",
    };
    for (const char* text : scripts) {
        outcome(*rt::make<Interp>(), text);  // what a first run makes once and keeps
        const int64_t before = rt::Object::liveCount();
        const std::string got = outcome(*rt::make<Interp>(), text);
        EXPECT_EQ(rt::Object::liveCount(), before) << text << " -> " << got;
        EXPECT_FALSE(got.starts_with("error ") || got.starts_with("thrown ")) << got;
    }
}

// A call's frame stays in its place for the next call of the same body: bodies of other sizes
// called in turn from the same places, each parsed anew after the last one's tree was freed (whose
// program's memory a new one may take), get frames of their own sizes.
TEST(Machine, GivesBodiesCalledInTheSamePlacesFramesOfTheirOwn) {
    const char* const bodies[] = {
        "function f(n) return n < 1 ? 0 : 1 + f(n - 1);",
        "function f(n) { var a = [n, n, n, n, n, n]; var b = a[0] + a[5]; return n < 1 ? b : b + f(n - 1); }",
        "function f(n) { var v0 = n; var v1 = v0; var v2 = v1; var v3 = v2; var v4 = v3; var v5 = v4; var v6 = v5; "
        "var v7 = v6; var v8 = v7; var v9 = v8; var w0 = v9; var w1 = w0; var w2 = w1; var w3 = w2; var w4 = w3; "
        "var w5 = w4; var w6 = w5; return n < 1 ? w6 : w6 + f(n - 1); }",
        "function g(a, b) return a - b; function f(n) return n < 1 ? g(n, 2) : g(f(n - 1), 1);",
    };
    auto machine = rt::make<Interp>();
    auto walk = rt::make<TreeWalkOnly>();
    for (int round = 0; round < 3; ++round)
        for (const char* body : bodies) {
            const std::string text = std::string(body) + " var r = [f(0), f(3), f(6)]; r";
            const std::string got = outcome(*machine, text);
            EXPECT_EQ(got, outcome(*walk, text));
            EXPECT_TRUE(got.starts_with("Array:")) << got;
        }
}

// An operand holds the frame slot of the name it reads: a body that reads a name of a slot past
// the largest it can hold runs on the resolved form, with the same result.
TEST(Machine, LeavesBodiesOfMoreNamesThanOperandsHoldToTheResolvedForm) {
    // `k` takes slot 0, v<i> slot i + 1 and `w` the slot after them.
    auto reading = [](uint32_t names) {
        std::string text = "var k = 5; if (k == 0) { ";
        for (uint32_t i = 0; i < names; ++i) text += "v" + std::to_string(i) + "; ";
        return text + "} var w = 3; w + k;";
    };
    for (const uint32_t names : {MachineArg::kMaxSlot - 1, MachineArg::kMaxSlot}) {
        const std::string text = reading(names);
        EXPECT_EQ(compileMachine(parse(text).get())->runnable, names + 1 <= MachineArg::kMaxSlot) << names;
        auto machine = rt::make<Interp>();
        auto walk = rt::make<TreeWalkOnly>();
        const std::string got = outcome(*machine, text);
        EXPECT_EQ(got, outcome(*walk, text));
        EXPECT_TRUE(got.starts_with("Int:8 ")) << got;
    }
}

}  // namespace
}  // namespace hscript_test
