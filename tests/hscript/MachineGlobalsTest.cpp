// A function's frame reads a global where an earlier frame of its program found it, while nothing
// could have moved it, and leaves what the tree walk leaves: the global rebound between calls and
// inside one, other globals set meanwhile, removed and added again, so many globals added that the table's entries move, the table replaced,
// written by native code, the interpreter reset; and two interpreters running one tree.
#include "MachineHost.h"
#include "quorvex/rune/lib/Math.h"
#include "ScriptFixture.h"

namespace hscript_test {
namespace {

INSTANTIATE_TEST_SUITE_P(GlobalsFoundByEarlierFrames, SameValueAsTheTreeWalk, testing::Values(
    "import Math; g = 1; function f() return Math.floor(2.5) + g; var r = []; for (i in 0...3) { r.push(f()); g = 'x' + i; } r",
    "g = 1; function h() { g = 5; return 1; } function f() return g + h() + g; var r = []; for (i in 0...3) r.push(f()); r",
    "g = 1; function f(k) return k < 1 ? g : f(k - 1) + g; var r = [f(3)]; g = 10; r.push(f(3)); r",
    // Other globals set on every pass (a named function at the top level is one) while a global is
    // read, and the global itself rebound by a function of its name.
    "g = 1; var r = []; for (i in 0...4) { function h(x) return x + g; r.push(h(i) + g); g = g * 2; other = i; } r",
    "g = 1; function f() return g; var r = []; for (i in 0...3) { r.push(f() + g); function g() return i; r.push(g()); "
    "g = 5 + i; r.push(f() + g); } r"));

// Globals stored by frames that know the name is no local of theirs, where the global stands:
// stored, stepped and updated by a function called on every pass, read back by the host; removed
// and added again behind other keys between stores; hidden by a local of another function; the
// table replaced between calls; a function value replaced while it is called; the top level's.
INSTANTIATE_TEST_SUITE_P(GlobalsStoredByFrames, SameValueWithTheHost, testing::Values(
    "g = 0; h = 1; cnt = 0; function f(k) { g = k; h += k; cnt++; return g * 2; } var r = []; for (i in 0...5) r.push(f(i) + g); "
    "r.push([g, h, cnt]); r",
    "g = 1; function f(k) { g = k; return g; } var r = []; for (i in 0...3) { r.push(f(i)); self.variables.remove('g'); "
    "self.variables.set('z' + i, i); r.push(f(i + 10)); self.variables.remove('g'); self.variables.set('g', i * 3); r.push([f(i + 20), g]); } r",
    "g = 1; function f(k) { g = k; return g; } function h(k) { var g = k * 5; g += 1; return [g, f(k)]; } var r = []; "
    "for (i in 0...3) r.push([h(i), g]); r",
    "g = 0; var get = self.variables.get; function f(k) { g = k; return hostCall(get, 'g'); } var r = []; for (i in 0...4) r.push(f(i)); r",
    "g = 0; function f(k) { g = k; return g; } var r = [f(1)]; var copy = self.variables.copy(); self.variables = copy; r.push(f(2)); "
    "r.push(g); r.push(copy.get('g')); r",
    "function cb() return 1; g = cb; function f(k) { var v = g(); g = function() return k; return v + g(); } var r = []; "
    "for (i in 0...3) r.push(f(i)); r",
    "g = 1; var r = []; for (i in 0...4) { g = g + i; r.push(g); } r",
    // Updated and stepped in place: values that are no numbers, a range loop's one-step body at the
    // top level, and the global moved behind other keys between two updates.
    "s = 'a'; n = null; t = 0.5; function f(k) { s += k; n++; t -= 1; ++t; return [s, n, t]; } var r = []; "
    "for (i in 0...3) r.push(f(i)); r",
    "total = 0; for (i in 0...10) total += i; var r = [total]; for (i in 0...5) total -= 2; r.push(total); r",
    "c = 1; function f() { c++; c *= 2; return c; } var r = []; for (i in 0...3) { r.push(f()); self.variables.remove('c'); "
    "self.variables.set('y' + i, i); self.variables.set('c', i); r.push(f()); } r",
    // A final local hiding a global of its name, written to: the global stays as it was.
    "g = 1; function f(k) { final g = 2; g = k; g += k; g++; return g; } var r = []; for (i in 0...3) r.push([attempt(f, i), g]); r"));

INSTANTIATE_TEST_SUITE_P(GlobalsFoundByEarlierFramesWithTheHost, SameValueWithTheHost, testing::Values(
    "g = 1; function f() return g; var r = [f()]; for (k in 0...100) self.variables.set('v' + k, k); r.push(f()); g = 7; "
    "r.push(f()); r.push(v99); r",
    "g = 1; function f() return g; var r = [f()]; self.variables.remove('g'); try { r.push(f()); } catch (e:Dynamic) "
    "{ r.push('gone'); } g = 3; r.push(f()); r",
    "g = 1; function f() return g; var r = [f()]; var copy = self.variables.copy(); copy.set('g', 'copied'); "
    "self.variables = copy; r.push(f()); g = 2; r.push(f()); r",
    "g = 1; function f() return g; var r = [f()]; var set = self.variables.set; hostCall(set, 'g', 'host'); r.push(f()); "
    "for (k in 0...50) hostCall(set, 'w' + k, k); r.push(f()); r",
    "g = 1; function f() return g; var r = []; var w = watched(function(v) { for (k in 0...40) self.variables.set('u' + k, v); "
    "g = v; }); for (i in 0...3) { r.push(f()); w.v = i * 10; r.push(f()); } r",
    // The global removed and added again behind other keys, its place moved, between two reads.
    "g = 1; function f() return g; var r = []; for (i in 0...3) { r.push(f() + g); self.variables.remove('g'); "
    "self.variables.set('z' + i, i); self.variables.set('g', i * 3); r.push(f() + g); } r"));

// Steps of one or two operands (a declaration, a move, a truth, a field, an element, a range) read
// a name that only a lookup finds (a global, a name no frame declared) in a path of their own:
// globals read, rebound between passes and by native code in the middle of one, names that are
// nowhere failing at the top level, inside a try and in a callee frames down, and locals read and
// changed by name.
INSTANTIATE_TEST_SUITE_P(OperandsFoundByLookup, SameAsTheTreeWalk, testing::Values(
    "g = [3, 4]; h = 1; var r = []; for (i in 0...4) { var t = g; var u = t[h]; r.push([t, u, g[h], [7, 8][h]]); h = 1 - h; } r",
    "o = {x: 1}; var r = []; for (i in 0...3) { r.push(o.x); var v = o; r.push(v.x); o = {x: i * 2}; } r.push(o?.x); o = null; "
    "r.push(o?.x); r",
    "lo = 1; hi = 4; var r = []; for (k in 0...2) { for (i in lo...hi) r.push(i); var it = lo...hi; r.push([for (j in it) j]); "
    "lo = 0; hi = 2; } r",
    "c = 0; var r = []; for (i in 0...4) { if (c) r.push('t') else r.push('f'); var b = c && i > 1; r.push(b); r.push(!c); "
    "c = i % 2 == 0 ? null : 'x'; } r",
    "a = 'A'; b = 'B'; var r = []; for (i in 0...3) { var t = i % 2 == 0 ? a : b; r.push(t); r.push(i > 0 ? a : 0); a = i; } r",
    "var r = []; var t = nope; r",
    "var r = []; for (i in 0...3) { if (i == 2) r.push(missing.x); r.push(i); } r",
    "var r = [1]; var u = r[missing]; u",
    "var r = []; for (i in 0...missing) r.push(i); r",
    "var r = []; for (i in missing...3) r.push(i); r",
    "if (missing) 1 else 2",
    "var r = []; try { var t = nope; } catch (e:Dynamic) { r.push('' + e); } try { r.push(gone[0]); } catch (e:Dynamic) "
    "{ r.push('caught'); } try { for (i in 0...absent) r.push(i); } catch (e:Dynamic) { r.push('' + e); } r",
    "function f(k) return k < 1 ? absent.x : f(k - 1); var r = []; try { f(3); } catch (e:Dynamic) { r.push('' + e); } r",
    "function f(k) { var t = k; if (k < 1) { var u = absent; return u; } return f(k - 1); } f(3)",
    "function f(k) return k < 1 ? [0][absent] : f(k - 1); f(2)"));

INSTANTIATE_TEST_SUITE_P(OperandsFoundByLookupWithTheHost, SameWithTheHost, testing::Values(
    "g = [1]; var set = self.variables.set; var r = []; for (i in 0...3) { var t = g; r.push(t); hostCall(set, 'g', {x: i}); "
    "r.push(g.x); var u = g; r.push(u.x); } r",
    "lo = 0; var set = self.variables.set; var r = []; for (i in 0...3) { for (j in lo...3) r.push(j); hostCall(set, 'lo', i + 1); "
    "if (lo) r.push('lo'); } r",
    "var o = {x: 1}; var r = []; for (i in 0...3) { self.locals.get('o').r = {x: i}; r.push(o.x); var t = o; r.push(t.x); "
    "r.push(o == null ? 0 : 1); } r",
    "var a = [5, 6]; var k = 0; var r = []; for (i in 0...3) { self.locals.get('k').r = i % 2; var e = a[k]; r.push(e); "
    "for (j in k...2) r.push(j); } r"));

// One tree run by two interpreters in turn, each with globals of its own: neither reads a place the
// other found, nor one its own table has since let go of.
TEST(GlobalsFoundByEarlierFrames, TwoInterpretersRunningOneTreeReadTheirOwn) {
    const ExprRef tree = parse("function f() return Math.floor(2.5) + g; var s = 0; for (i in 0...3) s += f(); s");
    const rt::Ref<Interp> a = rt::make<Interp>(), b = rt::make<Interp>();
    for (Interp* in : {a.get(), b.get()}) in->setVar("Math", rt::Value(quorvex::rune::lib::Math::staticClass()));
    a->setVar("g", rt::Value(1));
    b->setVar("g", rt::Value(100));
    EXPECT_EQ(a->execute(tree.get()).toInt(), 9);
    EXPECT_EQ(b->execute(tree.get()).toInt(), 306);
    for (int k = 0; k < 100; ++k) a->setVar("v" + std::to_string(k), rt::Value(k));
    a->setVar("g", rt::Value(4));
    EXPECT_EQ(a->execute(tree.get()).toInt(), 18);
    a->resetVariables();
    a->setVar("Math", rt::Value(quorvex::rune::lib::Math::staticClass()));
    a->setVar("g", rt::Value(-2));
    EXPECT_EQ(a->execute(tree.get()).toInt(), 0);
    EXPECT_EQ(b->execute(tree.get()).toInt(), 306);
}

}  // namespace
}  // namespace hscript_test
