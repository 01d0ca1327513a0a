// A script function called from the machine runs on a frame of its own, which holds the function
// while its body runs and keeps few registers in its own place (more on the interpreter's stack):
// what the tree walk leaves stays, however the callee's name is rebound while it runs (to another
// function, to native code, to null, letting go of the running function), however deep a failure
// is raised below its catch, and at the nesting limit, with frames of either kind of registers and
// bodies of many locals.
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

// Bodies of more locals than a frame holds in itself, called in turn on the same place, one within
// the other, through failures, and with functions made on their locals called after they end.
INSTANTIATE_TEST_SUITE_P(FramesOfManySlots, SameAsTheTreeWalk, testing::Values(
    "function wide(k) { var a0 = k + 0; var a1 = k + 1; var a2 = k + 2; var a3 = k + 3; var a4 = k + 4; var a5 = k + 5; "
    "var a6 = k + 6; var a7 = k + 7; var a8 = k + 8; var a9 = k + 9; var a10 = k + 10; var a11 = k + 11; var a12 = k + "
    "12; var a13 = k + 13; var a14 = k + 14; var a15 = k + 15; var a16 = k + 16; var a17 = k + 17; var a18 = k + 18; var "
    "a19 = k + 19; return a0 + a19; } function wider(k) { var b0 = k + 0; var b1 = k + 1; var b2 = k + 2; var b3 = k + 3;"
    " var b4 = k + 4; var b5 = k + 5; var b6 = k + 6; var b7 = k + 7; var b8 = k + 8; var b9 = k + 9; var b10 = k + 10; "
    "var b11 = k + 11; var b12 = k + 12; var b13 = k + 13; var b14 = k + 14; var b15 = k + 15; var b16 = k + 16; var b17 "
    "= k + 17; var b18 = k + 18; var b19 = k + 19; var b20 = k + 20; var b21 = k + 21; var b22 = k + 22; var b23 = k + "
    "23; var b24 = k + 24; var b25 = k + 25; var b26 = k + 26; var b27 = k + 27; var b28 = k + 28; var b29 = k + 29; var "
    "b30 = k + 30; var b31 = k + 31; var b32 = k + 32; var b33 = k + 33; var b34 = k + 34; var b35 = k + 35; var b36 = k "
    "+ 36; var b37 = k + 37; var b38 = k + 38; var b39 = k + 39; return b0 + b39 + (k > 0 ? wide(k - 1) + wider(k - 1) : "
    "0); } var r = []; for (i in 0...4) { r.push(wide(i)); r.push(wider(i)); r.push(wide(i + 10)); } r",
    "function wide(k) { var a0 = k + 0; var a1 = k + 1; var a2 = k + 2; var a3 = k + 3; var a4 = k + 4; var a5 = k + 5; "
    "var a6 = k + 6; var a7 = k + 7; var a8 = k + 8; var a9 = k + 9; var a10 = k + 10; var a11 = k + 11; var a12 = k + "
    "12; var a13 = k + 13; var a14 = k + 14; var a15 = k + 15; var a16 = k + 16; var a17 = k + 17; var a18 = k + 18; var "
    "a19 = k + 19; if (k == 2) throw a19; var g = function() return a3 + a17; return k < 1 ? g() : wide(k - 1) + g(); } "
    "var r = []; for (i in 0...5) try r.push(wide(i)) catch (e:Dynamic) r.push('caught ' + e); r",
    // Objects among numbers in the registers of a wide body, on one pass and not the next (the
    // registers emptied as the call ends), and the body called again from within itself on the
    // same place.
    "function wide(k) { var a0 = k + 0; var a1 = 'a' + k; var a2 = k + 2; var a3 = k + 3; var a4 = [k]; var a5 = k + 5; "
    "var a6 = k + 6; var a7 = k + 7; var a8 = k + 8; var a9 = k + 9; var a10 = k + 10; var a11 = {v: k}; var a12 = k + 12; "
    "var s = a0 + a2 + a3 + a5 + a6 + a7 + a8 + a9 + a10 + a12; if (k % 2 == 0) { var t = [a1, a4, a11]; var u = 'u' + k; "
    "s += t.length + u.length + a4[0] + a11.v; } else { var p0 = k * 2; var p1 = k * 3; var p2 = k * 4; var p3 = k * 5; "
    "s += p0 + p1 + p2 + p3; } var g = function() return a1 + s; return k < 1 ? g() : wide(k - 1) + g(); } "
    "var r = []; for (i in 0...6) r.push(wide(i)); r"));

// A value held in any one register of a wide body's frame is let go of as the call ends, wherever it
// lies among the others: first, among numbers, among other objects, last.
TEST(WideFramesLetGo, EveryRegisterTheirValuesHeld) {
    struct Case {
        const char* name;
        uint32_t at;      // which of the body's twenty locals holds the value
        bool others;      // the other locals hold texts rather than numbers
    };
    const Case cases[] = {{"first", 0, false}, {"fourth", 3, false}, {"within a later four", 9, false},
                          {"among texts", 9, true}, {"past the last four", 19, false}, {"the last among texts", 19, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const rt::Ref<Interp> in = rt::make<Interp>();
        const rt::Ref<rt::Array> held = rt::make<rt::Array>();
        in->setVar("held", rt::Value(held));
        std::string body = "function wide(k) { ";
        for (uint32_t j = 0; j < 20; ++j)
            body += "var a" + std::to_string(j) + " = " + (j == c.at ? std::string("held") : c.others ? "'t' + k" : "k + " + std::to_string(j)) + "; ";
        body += "return a" + std::to_string(c.at) + ".length + k; } var s = 0; for (i in 0...3) s += wide(i); s";
        EXPECT_EQ(run(body, in.get()).toInt(), 3);
        // Held here and by the global alone.
        EXPECT_EQ(held->refCount(), 2);
    }
}

}  // namespace
}  // namespace hscript_test
