// Calls of script functions from the machine in the shapes scripts give them, against the tree
// walk: recursion deep and mutual, too few and too many arguments, default and optional
// parameters, a callee rebound mid-loop by name, by `self.locals` and by an argument's own code,
// calls inside conditions, switches and tries, returns from inside the callee's loops, switches and
// tries, and native code between script frames (calling back, failing, caught).
//
// A failure caught below the frames it leaves, by a try or by native code that called a script
// function back, gives each caller its locals back as they were: the callees' declarations end
// with them, and none of their names is taken back among the caller's (a caller's local of the same
// name stays what it was).
#include "MachineHost.h"

namespace hscript_test {
namespace {

INSTANTIATE_TEST_SUITE_P(CallsOfEveryShape, SameValueWithTheHost, testing::Values(
    // Recursion, mutual and deep, in a return and in a condition.
    "function even(n) return n == 0 ? true : odd(n - 1); function odd(n) { if (n == 0) return false; return even(n - 1); } "
    "var r = [even(300), odd(301), even(7), odd(0)]; r",
    "function down(n) return n < 1 ? 0 : down(n - 1); function sum(n, acc) return n < 1 ? acc : sum(n - 1, acc + n); "
    "var r = [down(400), sum(300, 0), sum(0, 5)]; r",
    // Arguments too few and too many, the same site calling functions of other counts.
    "function f(a, b) return a == null ? -1 : (b == null ? a : a + b); function g(a) return a; var r = []; "
    "for (i in 0...2) { for (t in [function() return f(1), function() return f(1, 2), function() return f(), "
    "function() return g(1, 2), function() return g(1, 2, 3), function() return g()]) try r.push(t()) catch (e:Dynamic) r.push('' + e); } r",
    "var fs = [function(a) return a, function(a, b) return b, function() return 7, function(a, ?b, c = 4) return [a, b, c]]; "
    "var r = []; for (i in 0...3) for (f in fs) { for (k in 0...3) try r.push(k == 0 ? f(i) : k == 1 ? f(i, i + 1) : f(i, i + 1, i + 2)) "
    "catch (e:Dynamic) r.push('' + e); } r",
    // Default and optional parameters, their defaults read per call and changed by the body.
    "function f(a, ?b = 3, ?c) { b += a; return c == null ? b : b * c; } var r = [f(1), f(1, 2), f(1, 2, 3), f(1, null, 2)]; "
    "for (i in 0...3) r.push(f(i)); r",
    "function f(?a, ?n = 2) { if (n < 1) return a; return f(a == null ? 1 : a * 3, n - 1); } var r = [f(), f(2), f(2, 4)]; r",
    // The callee rebound while a loop calls it: by the script, from native code, by name, by an
    // argument's code before the call reads it.
    "function f(x) return x + 1; var s = 0; for (i in 0...6) { if (i == 3) f = function(x) return x * 10; s += f(i); } s",
    "var f = function(x) return x + 1; var s = 0; for (i in 0...6) { if (i == 2) self.locals.get('f').r = function(x) return -x; "
    "if (i == 4) hostSet(self.variables, 'f', function(x) return 1000); s += f(i); } s",
    "function g(x) return x + 1; function h(x) return x * 100; var f = g; var r = [f((f = h)(1)), f(2)]; r",
    "function g(x) return x + 1; var f = g; var r = []; for (i in 0...4) try r.push(f(i == 2 ? (f = null) : i)) catch (e:Dynamic) { "
    "r.push('failed'); f = g; } r",
    "function f(n) return n; var r = []; for (i in 0...5) { if (i == 3) f = 'text'; try r.push(f(i)) catch (e:Dynamic) r.push('failed'); } r",
    // Calls in every kind of condition, switch and try.
    "function f(x) return x * 2; var s = 0; for (i in 0...8) { switch (f(i) % 3) { case 0: s += f(i); "
    "case 1: try { s += f(i) > 4 ? f(1) : throw 'small'; } catch (e:String) s -= 1; default: if (f(i) > 5 && f(i) < 13) s += 100; } "
    "while (f(s % 3) > 2) s++; } s",
    "function t(x) return x > 2; var r = []; for (i in 0...6) r.push(t(i) ? (t(i + 1) || t(i - 5) ? 'a' : 'b') : !t(i) ? 'c' : 'd'); r",
    // Returns from inside the callee's loops, switches and tries, and values left by a return that
    // a finally-less try caught.
    "function f(n) { for (i in 0...10) { if (i == n) return i * 2; } return -1; } "
    "function g(n) { switch (n) { case 1: return 'one'; default: try { if (n > 5) throw n; return 'small'; } catch (e:Dynamic) { return 'big ' + e; } } } "
    "function h(n) { while (true) { try { return n; } catch (e:Dynamic) {} } } "
    "function k(n) { var i = 0; do { i++; if (i > n) return i; } while (true); } var r = [f(3), f(20), g(1), g(3), g(9), h(4), k(2)]; r",
    "function f(a) { for (x in a) { switch (x) { case 0: continue; case 9: return 'nine'; default: try { if (x > 5) return 'big'; } catch (e:Dynamic) {} } } return 'none'; } "
    "var r = [f([0, 1, 9]), f([0, 7, 9]), f([])]; r",
    // Native code between script frames: calling back, recursion through it, a failure deep under
    // it caught by native code or by the script.
    "function f(n) return n < 1 ? 0 : 1 + hostCall(f, n - 1); function g(n) return hostCall(function(k) return k * f(3), n); var r = [f(5), g(2)]; r",
    "function f(n) { if (n == 0) throw 'deep'; return 1 + f(n - 1); } var r = [attempt(f, 3), attempt(f, -1 + 1)]; "
    "try r.push(hostCall(f, 2)) catch (e:String) r.push(e); r",
    "function f(n) { var o = null; if (n == 0) return o.x; return hostCall(f, n - 1) + 1; } var r = []; try r.push(f(3)) catch (e:Dynamic) r.push('caught'); "
    "r.push(attempt(f, 2)); r",
    // Functions reached through records, arrays and maps; the result of one call the callee of the next.
    "function mk(k) return function(x) return x + k; var o = {f: mk(1)}; var a = [mk(2), mk(3)]; var m = ['g' => mk(4)]; "
    "var r = [o.f(1), a[1](1), m['g'](1), mk(5)(1), a[0](a[1](o.f(0)))]; r",
    // Callees that declare nothing: calling those that do, and handing the interpreter to native
    // code that writes its declaration log by a name the callee never reads.
    "function g(n) { var t = n; { var u = t; } return t; } function f(n) return g(n) + g(n + 1); var r = []; "
    "for (i in 0...3) { var k = i; r.push(f(i)); r.push(self.declared.length); } r",
    "var a = 1; function f(o, k, v) { hostSet(o, k, v); return 0; } var r = []; "
    "for (i in 0...2) { var t = i; r.push(f(self, 'declared', self.declared.concat(self.declared))); r.push(self.declared.length); } r"));

INSTANTIATE_TEST_SUITE_P(FailuresCaughtBelowTheirFrames, SameValueWithTheHost, testing::Values(
    // Caught by a try: callees declaring the caller's names, in blocks, loops and parameters,
    // frames down, the catch in a function or at the top level.
    "function f() { var k = 'wrong'; throw 'x'; } var k = 5; try f() catch (e:Dynamic) {} k",
    "function f() { var k = 'wrong'; throw 'x'; } var k = 5; var r = []; try { var q = 1; f(); } catch (e:Dynamic) { r.push(k); } "
    "r.push(k); r.push(self.declared.length); r",
    "function g(n) { for (i in 0...3) { var t = i; if (i == n) throw t; } return -1; } "
    "function f() { var r = []; for (i in 0...4) { var t = 'mine'; try r.push(g(i)) catch (e:Int) r.push([e, t, i]); } return r; } f()",
    "function h(k, j) { var a = k; var b = j; throw a + b; } function g(k) { var j = k * 2; { var q = 3; return h(k, q); } } "
    "var k = 1; var j = 2; var q = 4; var r = []; for (i in 0...2) { try r.push(g(i)) catch (e:Int) r.push(e); r.push([k, j, q]); } r",
    "function g() { var n = 1; var o = null; return o.x + n; } function f() { var n = 7; try return g() catch (e:Dynamic) "
    "return [n, [for (k in self.locals.keys()) k]]; } var n = 3; var r = [f(), n]; r",
    "function g(d) { var s = 'g' + d; if (d > 2) throw s; return g(d + 1); } var s = 'top'; var r = []; "
    "for (d in 0...2) { try g(d) catch (e:String) r.push(e); r.push(s); } r",
    // Caught by native code that called a script function back: the caller's locals, its frame's
    // and the top level's, as they were, the loop going on.
    "function f() { var k = 'wrong'; throw 'x'; } var k = 5; var r = [attempt(f)]; r.push(k); r",
    "var k = 5; function g(n) { var k = 'wrong'; if (n == 0) throw 'x'; return hostCall(g, n - 1); } var r = []; "
    "for (i in 0...3) { r.push(attempt(g, i)); r.push(k); } r",
    "function g(n) { var o = null; if (n == 0) return o.x; return hostCall(g, n - 1) + 1; } function f(n) { var m = n * 10; "
    "var got = attempt(g, n); return [got, m, n]; } var m = 1; var r = [f(2), f(0), m]; r",
    "function g(x) { var t = x; throw t; } var t = 'keep'; var r = []; try [3, 1, 2].sort(function(a, b) { var t = a; return g(b); }) "
    "catch (e:Dynamic) r.push(e); r.push(t); r.push(attempt(function() { var t = 'no'; return g(t); })); r.push(t); r"));

// The values themselves, on both sides: what the callers' locals held before the failure.
TEST(FailuresCaughtBelowTheirFrames, LeaveTheCallersLocalsAsTheyWere) {
    const struct {
        const char* script;
        const char* value;
    } cases[] = {
        {"function f() { var k = 'wrong'; throw 'x'; } var k = 5; try f() catch (e:Dynamic) {} k", "Int:5"},
        {"function g(n) { for (i in 0...3) { var t = i; if (i == n) throw t; } return -1; } "
         "function f() { var r = []; for (i in 0...2) { var t = 'mine'; try r.push(g(i)) catch (e:Int) r.push([e, t, i]); } return r; } f()",
         "Array:[Array:[Int:0, String:mine, Int:0], Array:[Int:1, String:mine, Int:1]]"},
        {"function f() { var k = 'wrong'; throw 'x'; } var k = 5; var r = [attempt(f)]; r.push(k); r", "Array:[String:failed, Int:5]"},
        {"function g(n) { var o = null; if (n == 0) return o.x; return hostCall(g, n - 1) + 1; } function f(n) { var m = n * 10; "
         "var got = attempt(g, n); return [got, m, n]; } var m = 1; var r = [f(2), f(0), m]; r",
         "Array:[Array:[String:failed, Int:20, Int:2], Array:[String:failed, Int:0, Int:0], Int:1]"},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> seen = outcomesWithTheHost(c.script);
        for (const std::string& got : seen) EXPECT_TRUE(got.starts_with(std::string(c.value) + " |")) << c.script << "\n" << got;
    }
}

// Failures nothing catches, through native code that called a script function back: what both
// leave in place.
INSTANTIATE_TEST_SUITE_P(FailuresThroughNativeCode, SameWithTheHost, testing::Values(
    "var k = 5; function g(n) { var k = 'wrong'; if (n == 0) throw 'x'; return hostCall(g, n - 1); } g(2)",
    "function g() { var o = null; return o.x; } function f(n) { var m = n; return hostCall(g) + m; } var r = 1; f(3)"));

}  // namespace
}  // namespace hscript_test
