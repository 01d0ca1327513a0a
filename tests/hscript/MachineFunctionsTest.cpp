// Function values made in every pass or call leave what the tree walk leaves, whatever their
// literal: anonymous or named (a local that sees itself, or a global at the top level), with no,
// repeated or optional parameters, called with fewer or more arguments than it names, compared with
// each other, turned into text, kept past the pass that made them or dropped in any order, and made
// again after the global or local of their name was rebound.
#include "MachineHost.h"

namespace hscript_test {
namespace {

INSTANTIATE_TEST_SUITE_P(FunctionsMadeInPasses, SameValueAsTheTreeWalk, testing::Values(
    "var fs = []; for (i in 0...3) fs.push(function() return i * 10); "
    "[fs[0] == fs[1], fs[1] == fs[1], fs[0](), fs[2](), fs.length]",
    "var r = []; for (i in 0...3) { var h = function(a, ?b, ?c) return '' + a + b + c; "
    "r.push(h(i)); r.push(h(i, 1)); r.push(h(i, 1, 2)); } r",
    "var r = []; for (i in 0...3) { var g = function(x, x) return x * 2; r.push(g(i, i + 1)); } r",
    "function outer(n) { function down(k) return k < 1 ? 0 : k + down(k - 1); return down(n) + down(1); } "
    "var s = 0; for (i in 0...6) s += outer(i); s",
    "var r = []; for (i in 0...3) { function g() return i; r.push(g()); r.push(g == g); } r.push(g()); r",
    "function foo() return 1; var r = []; for (i in 0...2) { function bar(x) return x; r.push('' + bar); "
    "r.push('' + foo); r.push('' + function(y) return y); } r",
    "var keep = []; for (i in 0...8) { var f = function(?d) return i + (d == null ? 0 : d); if (i % 3 != 1) keep.push(f); } "
    "keep.shift(); keep.pop(); keep.splice(1, 1); var r = []; for (f in keep) r.push(f(100)); r",
    "function step(x) return x + 1; var r = []; for (i in 0...4) { var f = function(v) return step(v) * 2; r.push(f(i)); "
    "if (i == 1) step = function(x) return x - 1; } r",
    "function counter() { var c = 0; function add(d) { c += d; return c; } return add; } var s = 0; "
    "for (i in 0...4) { var t = counter(); t(i); s += t(1); } s",
    // (Functions of one literal, each with records of its own, called in turn: a captured name
    // whose block ended reads the global of its name.)
    "var u = 'g'; var fs = []; function mk(a) { var t = a; { var u = a * 2; } fs.push(function() return [t, u]); "
    "var k = a + 1; fs.push(function() { t += 10; return [t, u, k]; }); return 0; } for (i in 0...3) mk(i); "
    "[for (f in fs) f()].concat([fs[3](), fs[0](), fs[5](), fs[2](), fs[3]()])"));

INSTANTIATE_TEST_SUITE_P(FunctionsMadeInPassesFailing, SameAsTheTreeWalk, testing::Values(
    "var r = [];\nfor (i in 0...3) {\n  var f = function(a, b) return a + b;\n  r.push(f(i, 1));\n  if (i == 1) f(i);\n}",
    "var r = [];\nfor (i in 0...3) {\n  function g(a) return a;\n  r.push(g(i, i, i));\n}"));

// What a function made in a pass or call sees of its locals by name: made before its frame
// declared anything, as the first thing its body does (a named one that sees itself), after the
// frame's names were declared, hidden and given back, or after the locals were set by name; the
// records it sees are the frame's own, written through by name on either side.
INSTANTIATE_TEST_SUITE_P(CapturedLocalsByName, SameValueWithTheHost, testing::Values(
    "function mk(a, b) { var f = function() return [for (k in self.locals.keys()) k]; return [f(), a + b]; } "
    "var r = []; for (i in 0...3) r.push(mk(i, 1)); r",
    "function mk(a) { function g(d) { self.locals.get('a').r = a + d; return [for (k in self.locals.keys()) k]; } "
    "var keys = g(10); return [keys, a, g == g]; } var r = [mk(1), mk(2)]; r",
    "var r = []; for (i in 0...3) { var t = i; { var t = i * 2; var u = t; } var f = function() { t += 100; "
    "return [for (k in self.locals.keys()) k]; }; r.push(f()); r.push(t); } r",
    "function mk(a) { var b = a * 2; self.locals = ['z' => self.locals.get('b')]; var f = function() "
    "return [for (k in self.locals.keys()) k]; var keys = f(); return [keys, z]; } var r = [mk(1), mk(4)]; r",
    "function mk(n) { var fs = []; for (i in 0...n) { var v = i; fs.push(function() { self.locals.get('v').r += 1; return v; }); } "
    "return [for (f in fs) f()].concat([for (f in fs) f()]); } mk(3)",
    "var x = 1; function mk() { var y = x + 1; var g = hostCall(function() return function() return [x, y, "
    "[for (k in self.locals.keys()) k]]); return g(); } var r = [mk(), mk()]; r"));

// Functions of one literal whose captured names differ from one made to the next (a local declared
// after the first, a block's local given back, more names than a frame keeps in place), and what
// each sees by name and captures in its own turn: a function made inside it, with a parameter
// named as one of its captured locals or not.
INSTANTIATE_TEST_SUITE_P(FunctionsOfChangingCapturedNames, SameValueWithTheHost, testing::Values(
    "function mk(n) { var r = []; for (i in 0...n) { var a = i; if (i % 2 == 1) { var b = a; } var f = function(x) { "
    "var g = function() return [for (k in self.locals.keys()) k]; return [x, a, g()]; }; r.push(f(i)); var c = i; } "
    "return r; } var r = [mk(3), mk(2)]; r",
    "function mk(a) { var x = a; var r = []; for (i in 0...3) { var f = function(x) { var h = function() return x; "
    "return [x, h(), [for (k in self.locals.keys()) k]]; }; r.push(f(i * 10)); var y = i; } return r; } var r = [mk(1), mk(2)]; r",
    "function mk(a) { var v1 = a; var v2 = a + 1; var v3 = a; var v4 = a; var v5 = a; var v6 = a; var v7 = a; var v8 = a; "
    "var v9 = a; var v10 = a; var v11 = a; var v12 = a; var v13 = a; var v14 = a; var v15 = a; var v16 = a; var v17 = a; "
    "var r = []; for (i in 0...2) { var f = function() { v17 += i; return [v1, v2, v17, [for (k in self.locals.keys()) k]]; }; "
    "r.push(f()); var v18 = i; } return r.concat([v17]); } var r = [mk(1), mk(5)]; r",
    "function q() return 1; function mk(n) { if (n > 1) var q = n * 100; var f = function(x) return [x, '' + q]; "
    "return f(n); } var r = [mk(2), mk(1), mk(3), mk(1)]; r",
    "function q() return 1; function mk(n) { var r = []; for (i in 0...n) { var f = function(x) { var g = function() "
    "return x + q; return [x, i, '' + q, g(), [for (k in self.locals.keys()) k]]; }; r.push(f(i)); var x = i * 2; "
    "var q = -i; } return r; } var r = [mk(3), mk(1), mk(2)]; r",
    "function mk(p) { if (p % 2 == 0) var b = p * 10; else var c = -p; var f = function(x) { var g = function() "
    "return x % 2 == 0 ? b : c; return [g(), [for (k in self.locals.keys()) k], x % 2 == 0 ? b : c]; }; return f(p); } "
    "var r = [for (i in 0...4) mk(i)]; r",
    "var fs = []; function mk(a) { var t = a; for (i in 0...3) { if (i == 1) { var u = i; fs.push(function() return [t, u, i]); } "
    "else fs.push(function() { t += 1; return [t, i, [for (k in self.locals.keys()) k]]; }); var w = i; } return 0; } "
    "mk(1); mk(2); var r = [for (f in fs) hostCall(f)].concat([for (f in fs) f()]); r",
    // (Names added in another order than the body names them, some in blocks that ended, in a call
    // and at the top level, and a named function among them.)
    "function mk(n) { var r = []; for (i in 0...3) { if (i > 0) { var late = i; } var early = i * 2; { var inner = -i; } "
    "function f() return [for (k in self.locals.keys()) k].concat([early, '' + f == '' + f]); r.push(f()); "
    "if (i == n) { var again = 1; var g = function() return [again, [for (k in self.locals.keys()) k]]; r.push(g()); } } "
    "return r; } var r = [mk(1), mk(0)]; r",
    "var r = []; for (i in 0...3) { if (i > 0) var b = i; var a = i; { var c = a; } "
    "var f = function() return [for (k in self.locals.keys()) k].concat([a]); r.push(f()); } r",
    // (Captured names a call declares again or binds as a parameter, and those it only changes.)
    "var c = 1; var d = 2; function mk(n) { var f1 = function() return [c, d]; var c = n * 10; d += 1; "
    "var f2 = function() return [c, d, [for (k in self.locals.keys()) k]]; return [f1(), f2()]; } "
    "var r = [mk(1), mk(2), c, d]; r",
    "var c = 5; var e = 0; function mk(c) { var f = function() return [c, e]; c += 1; e -= 1; return [f(), c]; } "
    "var r = [mk(1), mk(2), c, e]; r",
    // (Functions made after declarations in the calls of functions of one literal whose captured
    // names differ, called in turn, and of one such function, called again.)
    "function mk(n) { var outs = []; for (i in 0...2) { if (i == n) var extra = i; outs.push(function(t) { var r = []; "
    "for (j in 0...2) { var u = t + j; if (j == 1) var v = u; var w = function() return [t, u, [for (k in self.locals.keys()) k]]; "
    "r.push(w()); } return r; }); } return outs; } var a = mk(0); var b = mk(1); "
    "var r = [a[0](1), b[0](2), a[1](3), b[1](4), a[0](5), a[0](6)]; r"));

// A function made first thing in a call captures the names of the called function and its
// parameters (and its own, named): the same names as the one the last call of the same function
// made, those of another function of the same literal whose captured names differ (a name declared
// before it in one pass only), made after the call read or set its locals by name, inside a try or
// a switch arm, recursing, kept and called by native code after its call ended; each sees its own
// call's records by name and directly.
INSTANTIATE_TEST_SUITE_P(FunctionsMadeFirstInCalls, SameValueWithTheHost, testing::Values(
    "var g = 1; function bob(t) { function wave(x) return x < 1 ? t + g : wave(x - 1) + 1; return wave(2); } "
    "var r = [for (i in 0...4) bob(i)]; g = 10; r.push(bob(5)); r",
    "function mk(n) { var r = []; for (i in 0...3) { if (i == n) var extra = i * 100; var outer = function(t) { "
    "var w = function(x) return [x, t, i, [for (k in self.locals.keys()) k]]; return w(t * 2); }; "
    "r.push(outer(i)); r.push(outer(-i)); } return r; } var r = [mk(1), mk(0), mk(5)]; r",
    "var keep = []; function mk(a, b) { function inner(d) { b += d; return [a, b, d, [for (k in self.locals.keys()) k]]; } "
    "keep.push(inner); return inner(1); } var r = [for (i in 0...4) mk(i, i * 2)]; "
    "r.concat([for (f in keep) hostCall(f, 7)]).concat([for (f in keep) f(1)])",
    "function mk(a) { var seen = [for (k in self.locals.keys()) k]; var f = function() return [a, seen.length]; return f(); } "
    "function mk2(a) { self.locals = ['z' => self.locals.get('a')]; var f = function() return [z, [for (k in self.locals.keys()) k]]; "
    "return f(); } var r = [mk(1), mk(2), mk2(3), mk2(4), mk(5)]; r",
    "function mk(a) { try { var f = function() { if (a % 2 == 1) throw 'odd' + a; return a; }; return f(); } "
    "catch (e:String) { var g = function() return e + a; return g(); } } var r = [for (i in 0...5) mk(i)]; r",
    "function mk(a) { switch (a % 3) { case 0: function h(x) return x < 1 ? a : h(x - 1) * 2; return h(2); "
    "case 1: var g = function() return -a; return g(); default: return hostCall(function() return a * 3); } } "
    "var r = [for (i in 0...6) mk(i)]; r",
    "function pair(a) { function even(n) return n == 0 ? a : hold[0](n - 1); var odd = function(n) "
    "return n == 0 ? -a : even(n - 1); hold = [odd]; return [even(3), odd(4)]; } var hold = []; "
    "var r = [for (i in 0...4) pair(i)]; hold = null; r"));

// Function values and their records made and let go in every pass or call, whose blocks the next
// ones take: what each sees stays its own, whether it captured a loop variable or a local changed
// after it was made, recursed as a local function, was made inside a try or a switch arm, thrown
// out of one, read its locals or the declaration log by name, or was called by native code after
// the frame that made it ended.
INSTANTIATE_TEST_SUITE_P(FunctionsMadeAndLetGo, SameValueWithTheHost, testing::Values(
    "var r = []; for (i in 0...6) { var k = i; var f = function() return k * 10 + i; k += 1; r.push(f()); f = null; "
    "var g = function(d) return d + k; r.push(g(i)); } r",
    "function outer(n) { function fact(k) return k < 2 ? 1 : k * fact(k - 1); var v = fact(n); fact = null; return v; } "
    "var r = [for (i in 0...6) outer(i)]; r",
    "var r = []; for (i in 0...6) { try { var f = function() return i * 2; if (i % 2 == 1) throw f; r.push(f()); } "
    "catch (e:Dynamic) r.push(e() + 100); switch (i % 3) { case 0: var g = function() return -i; r.push(g()); "
    "case 1: function h(x) return x + i; r.push(h(1)); default: r.push(null); } } r",
    "function mk(a) { var b = a + 1; var f = function() return [for (k in self.locals.keys()) k].concat([self.declared.length, a, b]); "
    "return f(); } [for (i in 0...4) mk(i)]",
    "var keep = []; function mk(a) { var b = a * 2; function inner(d) return [a, b, d, [for (k in self.locals.keys()) k], "
    "self.declared.length]; keep.push(inner); return 0; } for (i in 0...4) mk(i); [for (f in keep) hostCall(f, 7)]",
    "var r = []; for (i in 0...5) { var b = box(i); var f = function(x) { if (x % 2 == 1) throw 'odd' + x; return b.r + x; }; "
    "try r.push(f(i)) catch (e:Dynamic) r.push(e); } r",
    // (Past the interpreter's first look for functions nothing holds: those kept, or whose
    // records are kept, stay as they were.)
    "var keep = []; function mk(a) { function h(x) return x < 1 ? a : h(x - 1); if (a % 50 == 0) keep.push(h); return h(1); } "
    "var s = 0; for (i in 0...700) s += mk(i); var r = [s, [for (f in keep) f(3)]]; r",
    "var recs = []; function mk(a) { function h(x) return x < 1 ? a : h(x - 1); if (a % 100 == 0) recs.push(self.locals.get('h')); "
    "return 0; } for (i in 0...600) mk(i); var r = [for (v in recs) v.r(2)]; r",
    "var keep = []; function mk(a) { var f = null; f = function(x) return x < 1 ? a : f(x - 1); if (a % 70 == 0) keep.push(f); "
    "return f(1); } var s = 0; for (i in 0...600) s += mk(i); var r = [s, [for (g in keep) g(2)]]; r",
    // (A function whose last holder besides its own record lets go of it while it runs, a field, a
    // list, a global or native code's argument, and makes functions past a look: it runs on.)
    "var o = {f: null}; function mk(a) { function h(x) { o.f = null; var s = 0; "
    "for (i in 0...700) { var g = function() return i; s += g(); } return s + a + x + (h == null ? 1 : 2); } "
    "o.f = h; return 0; } mk(1); var r = o.f(5); r",
    "var arr = []; function mk(a) { function h(x) { if (x < 0) return a; arr.pop(); var s = 0; "
    "for (i in 0...700) { var g = function() return i; s += g(); } return [s, a, x, h(-1)]; } "
    "arr.push(h); return 0; } mk(1); var r = arr[0](5); r",
    "var G = null; function mk(a) { function h(x) { if (x < 0) return a; G = null; var s = 0; "
    "for (i in 0...700) { var g = function() return i; s += g(); } return [s, a, x, h(-1)]; } "
    "G = h; return 0; } mk(3); var r = G(5); r",
    "var keep = []; function mk(a) { function h(x) { keep.pop(); var s = 0; "
    "for (i in 0...700) { var g = function() return i + a; s += g(); } return [s, a, x]; } "
    "keep.push(h); return 0; } mk(2); var r = hostCall(keep[0], 5); r",
    // (Functions that hold each other through their records, past the interpreter's searches for
    // such cycles, which the functions kept alive at the top level bring on: those kept, whose
    // records are kept, that run as the search comes, or native code calls, stay as they were.)
    "var all = [for (i in 0...600) function() return i]; var keep = []; var recs = []; function mk(a) { var g = null; "
    "function f(x) return x < 1 ? a : g(x - 1); g = function(x) return f(x); if (a % 90 == 0) keep.push(g); "
    "if (a % 70 == 0) recs.push(self.locals.get('f')); return f(1); } var s = 0; for (i in 0...1500) s += mk(i); "
    "var r = [s, [for (h in keep) h(3)], [for (v in recs) v.r(2)], all.length]; r",
    "var all = [for (i in 0...300) function() return i]; var o = {f: null}; function mk(a) { var g = null; function h(x) { "
    "o.f = null; var s = 0; for (i in 0...700) { var q = function() return i; s += q(); all.push(q); } return [s, a, x, g(0)]; } "
    "g = function(x) return x + a; o.f = h; return 0; } mk(3); var r = o.f(5); r.push(all.length); r",
    "var keep = []; function mk(a) { var g = null; function f(x) return x < 1 ? a : g(x - 1); g = function(x) return f(x); "
    "keep.push(f); return 0; } for (i in 0...3) mk(i); var all = [for (i in 0...700) function() return i]; "
    "for (i in 3...600) mk(i); var r = [for (i in 0...3) hostCall(keep[i], 2)]; r"));

// A named local function made in every call, or a local holding the function that captured it, or
// functions holding each other through their records, are freed once the frame that made them
// ended and nothing else holds them, on the machine and on the walk: a script that makes them in
// every frame of the game does not hold more as it goes on.
TEST(FunctionsLetGo, AFunctionHeldOnlyByItsOwnRecordIsFreedAfterItsFrame) {
    const char* const scripts[] = {
        "function mk(a) { function h(x) return x < 1 ? a : h(x - 1); return h(2); } var s = 0; for (i in 0...4000) s += mk(i); s",
        "function mk(a) { var f = null; f = function(x) return x < 1 ? a : f(x - 1); return f(2); } var s = 0; "
        "for (i in 0...4000) s += mk(i); s",
        // (Two or three functions that hold each other through their records.)
        "function mk(a) { var g = null; function f(x) return x < 1 ? a : g(x - 1); g = function(x) return f(x); return f(2); } "
        "var s = 0; for (i in 0...4000) s += mk(i); s",
        "function mk(a) { var h = null; var k = null; function f(x) return x < 1 ? a : h(x - 1); h = function(x) return k(x); "
        "k = function(x) return f(x); return f(2); } var s = 0; for (i in 0...4000) s += mk(i); s"};
    for (const char* script : scripts) {
        const ExprRef tree = parse(script);
        for (const bool onTheMachine : {true, false}) {
            const rt::Ref<Interp> in = onTheMachine ? rt::make<Interp>() : rt::Ref<Interp>(rt::make<TreeWalkOnly>());
            const int64_t before = rt::Object::liveCount();
            EXPECT_EQ(in->execute(tree.get()).toInt(), 4000 * 3999 / 2) << script;
            // (Each call would leave three objects: the function, its record and its parameter's.)
            EXPECT_LT(rt::Object::liveCount() - before, 1500) << script << (onTheMachine ? " on the machine" : " on the walk");
        }
    }
}

// A named local function whose body never names it holds no record of itself, so it goes as the
// frame that made it ends, on the machine and on the walk, with no search for it: a few calls,
// fewer than any search waits for, leave nothing behind, whether the function was called, handed
// out and called, or kept in a local of the frame; one that names itself, or reads locals by name,
// still runs as itself after its frame ended.
TEST(FunctionsLetGo, ANamedFunctionThatNeverNamesItselfGoesWithItsFrame) {
    struct Case {
        const char* script;
        int32_t result;
        bool freedAtOnce;
    };
    const Case cases[] = {
        {"function mk(a) { function wave(x) return x * a; return wave(1) + wave(2); } var s = 0; for (i in 0...40) s += mk(i); s",
         3 * 40 * 39 / 2, true},
        {"function mk(a) { function add(x) return x + a; return add; } var s = 0; for (i in 0...40) s += mk(i)(1); s", 40 * 39 / 2 + 40,
         true},
        {"function mk(a) { function one() return a; var kept = one; return kept() + one(); } var s = 0; for (i in 0...40) s += mk(i); s",
         40 * 39, true},
        {"function mk(a) { function down(x) return x < 1 ? a : down(x - 1); return down; } var s = 0; "
         "for (i in 0...40) { var d = mk(i); s += d(3); } s",
         40 * 39 / 2, false},
        {"function mk(a) { function up(x) { var g = function(y) return y > 3 ? a : up(y + 1); return g(x); } return up; } var s = 0; "
         "for (i in 0...40) s += mk(i)(0); s",
         40 * 39 / 2, false},
        {"function mk(a) { function me() return self.locals.get('me').r == me ? a : -1; return me; } var s = 0; "
         "for (i in 0...40) s += mk(i)(); s",
         40 * 39 / 2, false}};
    for (const Case& c : cases) {
        const ExprRef tree = parse(c.script);
        for (const bool onTheMachine : {true, false}) {
            const rt::Ref<Interp> in = onTheMachine ? rt::make<Interp>() : rt::Ref<Interp>(rt::make<TreeWalkOnly>());
            in->setVar("self", rt::Value(in.get()));
            const char* const where = onTheMachine ? " on the machine" : " on the walk";
            EXPECT_EQ(in->execute(tree.get()).toInt(), c.result) << c.script << where;
            const int64_t before = rt::Object::liveCount();
            EXPECT_EQ(in->execute(tree.get()).toInt(), c.result) << c.script << where;
            // (A function kept by its own record would stay with that record until a search: two
            // objects a call.)
            if (c.freedAtOnce) EXPECT_LT(rt::Object::liveCount() - before, 10) << c.script << where;
            in->resetVariables();
        }
    }
}

// Functions that hold only the locals their literal names, with no by-name reader among them:
// each sees its own pass's or call's records, written after it was made on either side, through a
// literal inside it (and only there), a switch's subject, pattern or guard, an object's field, a
// try's catch, a parameter named as a local, a named local function recursing, names added past
// those a frame lists in place; called by native code after its frame ended; its captured names
// rebound and declared again between the values of one literal.
INSTANTIATE_TEST_SUITE_P(FunctionsHoldingWhatTheyName, SameValueWithTheHost, testing::Values(
    "var fs = []; for (i in 0...4) { var v = i * 2; var w = -i; fs.push(function() return v + i); v += 1; }; "
    "[for (f in fs) f()]",
    "var n = 1; var unused = 'u'; var f = function(d) { n += d; return n; }; n = 10; var a = f(1); var b = f(2); [a, b, n]",
    "function mk(p) { var c = p; var skip = p * 3; var get = function() return c; var add = function(d) c += d; "
    "add(5); c *= 2; return [get(), c, skip]; } var r = [for (i in 0...3) mk(i)]; r",
    "function mk(a) { var b = a + 1; var c = a + 2; var outer = function() return function() return b; return outer()(); } "
    "var r = [for (i in 0...3) mk(i)]; r",
    "function mk(lim) { var other = 0; return function(x) { switch (x) { case 5 if (lim > 1): return 'big' + lim; "
    "case 0: return 'zero'; default: return 'small'; } }; } var r = []; for (i in 0...3) { var f = mk(i); "
    "r.push(f(0)); r.push(f(2)); r.push(f(5)); } r",
    "function mk(k) { var tag = 'k' + k; var other = 1; var o = function() return {name: tag, vals: [k, k * 2]}; "
    "return o(); } var r = [for (i in 0...3) mk(i).name + mk(i).vals[1]]; r",
    "function mk(a) { var msg = 'm' + a; var f = function() { try { if (a % 2 == 0) throw msg; return a; } "
    "catch (e:String) return e + '!'; }; return f(); } var r = [for (i in 0...4) mk(i)]; r",
    "var a = 3; var b = 4; function mk(a) { var f = function(b) return a * 10 + b; return f(a + 1); }; [mk(1), mk(2), a, b]",
    "function mk(t) { var unused = t * 7; function down(x) return x < 1 ? t : down(x - 1) + 1; return down(t); } "
    "var r = [for (i in 0...5) mk(i)]; r",
    "function mk(p) { var v1 = p; var v2 = p + 1; var v3 = p + 2; var v4 = 0; var v5 = 0; var v6 = 0; var v7 = 0; "
    "var v8 = 0; var v9 = 0; var v10 = 0; var v11 = 0; var v12 = 0; var v13 = 0; var v14 = 0; var v15 = 0; var v16 = 0; "
    "var v17 = p * 3; var v18 = 0; var r = []; for (i in 0...2) { var f = function() { v17 += 1; return [v2, v17, i]; }; "
    "r.push(f()); } return r.concat([v17]); } var r = [mk(1), mk(4)]; r",
    "var keep = []; function mk(a) { var b = a * 2; keep.push(function(d) { b += d; return b; }); return 0; } "
    "for (i in 0...3) mk(i); var r = [for (f in keep) hostCall(f, 1)].concat([for (f in keep) f(10)]); r",
    "var late = 'g'; function mk(n) { var r = []; for (i in 0...3) { if (i == n) var late = i * 100; var f = function() return late; "
    "r.push('' + f()); var late2 = i; } return r; } var r = [mk(0), mk(1), mk(5)]; r",
    "var x = 1; function mk() { var f = function() return x; var x = 2; var g = function() return x; return [f(), g()]; } "
    "var r = mk(); x = 5; r.push(mk()); r"));

// A named local function made in a call sees itself by its own record, which takes the place of
// whatever its name stood for among the locals it captured: a parameter, a captured local, a local
// the frame declared before it or one whose block ended; or follows them when it stood for nothing.
// A parameter named as a captured local stands for the argument in what the function captures.
INSTANTIATE_TEST_SUITE_P(NamedLocalFunctionsAmongTheirLocals, SameValueWithTheHost, testing::Values(
    "function mk(h) { function h(x) { if (x < 1) return [for (k in self.locals.keys()) k]; return h(x - 1); } return [h(3), h == h]; } var r = [mk(5), mk(6)]; r",
    "var h = 1; function mk(a) { function h(x) { if (x < 1) return [for (k in self.locals.keys()) k]; return h(x - 1); } return h(2); } var r = [mk(1), mk(3), h]; r",
    "function mk(a) { var h = a; function h(x) { if (x < 1) return [for (k in self.locals.keys()) k]; return h(x - 1); } return h(2); } var r = [mk(1), mk(2)]; r",
    "function mk(a) { { var h = a; } function h(x) { if (x < 1) return [for (k in self.locals.keys()) k]; return h(x - 1); } return h(3); } var r = [mk(1), mk(2)]; r",
    "function mk(a) { var b = a; function h(x) { if (x < 1) return [for (k in self.locals.keys()) k].concat([b]); return h(x - 1); } var c = h(2); "
    "return [c, [for (k in self.locals.keys()) k]]; } var r = [mk(1), mk(2)]; r",
    "var a = 1; function mk(a) { function h(x) { if (x < 1) return [for (k in self.locals.keys()) k].concat([a]); return h(x - 1); } "
    "return h(1); } var r = [mk(5), mk(6), a]; r"));

}  // namespace
}  // namespace hscript_test
