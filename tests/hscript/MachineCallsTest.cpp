// A script function called from the machine runs on a frame of its own, which holds the function
// while its body runs and keeps few registers in its own place (more on the interpreter's stack):
// what the tree walk leaves stays, however the callee's name is rebound while it runs (to another
// function, to native code, to null, letting go of the running function), however deep a failure
// is raised below its catch, and at the nesting limit, with frames of either kind of registers.
#include "MachineHost.h"

namespace hscript_test {
namespace {

INSTANTIATE_TEST_SUITE_P(CalleesReboundWhileTheyRun, SameValueWithTheHost, testing::Values(
    "function fib(n) { if (n == 4) fib = function(k) return 100 + k; return n < 2 ? n : fib(n - 1) + fib(n - 2); } "
    "var first = fib; var r = [first(7), fib(3), first == fib]; r",
    // (The global is the running function's only holder.)
    "function f(n) { if (n == 5) f = function(k) return -k; if (n < 2) return n; var a = f(n - 1); return a + n; } "
    "var r = [f(7), f(2)]; r",
    "function f(n) { var t = [n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n]; if (n == 3) f = null; "
    "try { return n < 1 ? 0 : t[17] + f(n - 1); } catch (e:Dynamic) { return -n; } } var keep = f; var r = [keep(6)]; r",
    "function g(k) return k * 10; function f(h, n) { if (n == 2) f = hostCall; return n < 1 ? 0 : n + f(h, n - 1); } "
    "var keep = f; var r = [keep(g, 5), f(g, 4)]; r",
    "function mk() { var h = null; h = function(n) { if (n == 3) h = function(k) return k * 100; return n < 1 ? 0 : 1 + h(n - 1); }; "
    "return h; } var f = mk(); var r = [f(6), f(6)]; r"));

// Failures raised several frames below the code that catches them, or that nothing catches, with
// their lines, and the nesting limit reached by a recursion of few or many registers.
INSTANTIATE_TEST_SUITE_P(FailuresDeepInCalls, SameAsTheTreeWalk, testing::Values(
    "function c(n) {\n  var o = null;\n  return o.x + n;\n}\nfunction b(n)\n  return c(n) * 2;\n"
    "function a(n) {\n  return n < 1 ? b(n) : a(n - 1) + 1;\n}\na(5);",
    "function c(n) {\n  if (n == 0) throw 'at ' + n;\n  return c(n - 1);\n}\nfunction a(n) {\n  if (n < 1) return n;\n  try {\n    return c(n) + 1;\n"
    "  } catch (e:Dynamic) {\n    return a(n - 1);\n  }\n}\nvar r = [];\ntry r.push(a(4)) catch (e:Dynamic) r.push(e);\nr.push(3);\nmissing;",
    "function f(n) {\n  return f(n + 1) + 1;\n}\nvar r = 0;\ntry f(0) catch (e:Dynamic) r = 1;\nr + f(0);",
    "function f(n) {\n  var a = [n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n];\n  return f(n + 1) + a[17];\n}\n"
    "var r = 0;\ntry f(0) catch (e:Dynamic) r = 1;\nr + f(0);",
    "function small(n) return n < 1 ? big(3) : small(n - 1) + 1;\nfunction big(n) {\n"
    "  var a = [n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n];\n  if (n == 0) throw a;\n  return big(n - 1) + a[17];\n}\n"
    "var r = [];\nfor (i in 0...3) try r.push(small(i)) catch (e:Dynamic) r.push(e.length);\nr.push(small(-1));\nsmall(2);",
    // A function first called at the nesting limit (by a step, and by native code), its body's
    // program made there but not run, then called by the steps of frames above.
    "function g(k) return k * 2;\nfunction h(k) return k + 3;\nfunction f(n) {\n  var r = 0;\n"
    "  try r = f(n + 1) catch (e:Dynamic) r = g(1) + [1].map(h)[0];\n  return g(r) > 0 ? h(g(1)) - 4 : -1;\n}\n"
    "var r = [f(0), g(5), h(5)];\nr"));

}  // namespace
}  // namespace hscript_test
