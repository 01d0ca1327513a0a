/*
 * Runs small scripts for the core of the language: scopes, conditions, functions, closures,
 * exceptions, switch and literals. Every table goes through one fixture that compares the printed
 * result with the expected text. Two separate tests cover the failure messages and the order in
 * which a method call evaluates its parts, which they observe through a log array.
 */
#include "InterpFixture.h"

namespace hscript_test {
namespace {

class Expressions : public testing::TestWithParam<EvalCase> {};

TEST_P(Expressions, Evaluate) { EXPECT_EQ(shown(run(GetParam().text)), GetParam().expected); }

// A declaration lasts until its block ends, and its initialiser still sees the outer name: the
// inner x becomes 1 + 1 = 2 while the outer x stays 1, so x + y is 3. Even true can be shadowed by
// a local, and it has its usual value again after the block. An empty pair of braces is a record,
// not a block.
INSTANTIATE_TEST_SUITE_P(LocalsAndScopes, Expressions, testing::Values(
    EvalCase{"var x = 1; { var x = 2; } x", "Int:1"},
    EvalCase{"var x = 1; { var x = x + 1; x; }", "Int:2"},
    EvalCase{"var x = 1; var y = { var x = x + 1; x; }; x + y", "Int:3"},
    EvalCase{"var t = 5; { var true = 7; true; }", "Int:7"},
    EvalCase{"{ var true = 7; } true", "Bool:true"},
    EvalCase{"g = 4; { var g = 1; } g", "Int:4"},
    EvalCase{"var a; a", "null"},
    EvalCase{"var a = 1; var a = 2; a", "Int:2"},
    EvalCase{"(1 + 2) * 3", "Int:9"},
    EvalCase{"{}", "Record:{}"}));

// A number passes as a condition when it equals 1, whether Int or Float; 2, a string and null all
// take the else branch. An if without an else gives null when its condition fails.
INSTANTIATE_TEST_SUITE_P(Conditionals, Expressions, testing::Values(
    EvalCase{"if (1) 'then' else 'else'", "String:then"},
    EvalCase{"if (1.0) 'then' else 'else'", "String:then"},
    EvalCase{"if (2) 'then' else 'else'", "String:else"},
    EvalCase{"if ('yes') 'then' else 'else'", "String:else"},
    EvalCase{"if (null) 'then' else 'else'", "String:else"},
    EvalCase{"if (false) 'then'", "null"},
    EvalCase{"true ? 1 : 2", "Int:1"},
    EvalCase{"3 ? 1 : 2", "Int:2"}));

// Required parameters are served before optional ones, so f(7) on (?a, b) gives [null,7], and
// extra arguments are ignored. A body without return gives its last value, while a bare return
// gives null. When two parameters share a name, the later argument wins. The name this is looked
// up like a variable and can be assigned.
INSTANTIATE_TEST_SUITE_P(Functions, Expressions, testing::Values(
    EvalCase{"function f(a, ?b, ?c) { return [a, b, c]; } f(1, 2)", "Array:[1,2,null]"},
    EvalCase{"function f(a, ?b, ?c) { return [a, b, c]; } f(1, 2, 3, 4)", "Array:[1,2,3]"},
    EvalCase{"function f(?a, b) { return [a, b]; } f(7)", "Array:[null,7]"},
    EvalCase{"function g(a, b = 3) { return b; } g(1, 2)", "Int:2"},
    EvalCase{"function f() { 5; } f()", "Int:5"},
    EvalCase{"function f() { return; } f()", "null"},
    EvalCase{"function f() { if (true) return 1; return 2; } f()", "Int:1"},
    EvalCase{"var add = (a, b) -> a + b; add(2, 3)", "Int:5"},
    EvalCase{"var f = function(x) return x * 2; f(4)", "Int:8"},
    EvalCase{"function fact(n) return n <= 1 ? 1 : n * fact(n - 1); fact(5)", "Int:120"},
    EvalCase{"function outer() { function inner(n) return n == 0 ? 'done' : inner(n - 1); return inner(3); } outer()",
             "String:done"},
    EvalCase{"function f(a, a) return a; f(1, 2)", "Int:2"},
    EvalCase{"function f(x) return this; this = 9; f(1)", "Int:9"}));

// A closure shares the variable itself and not a copy, so changes are seen in both directions. A
// name declared after the literal is not captured, which is why f() fails on y. Each pass of a for
// loop has its own i: the first and third functions give 0 + 2 = 2, where a shared i would give
// both the same number.
INSTANTIATE_TEST_SUITE_P(Closures, Expressions, testing::Values(
    EvalCase{"var y = 1; var f = () -> y; y = 2; f()", "Int:2"},
    EvalCase{"var y = 1; var f = () -> y = 5; f(); y", "Int:5"},
    EvalCase{"var f = () -> y; var y = 3; var r = try f() catch (e:Dynamic) 'unknown'; r", "String:unknown"},
    EvalCase{"function counter() { var n = 0; return () -> ++n; } var c = counter(); c(); c(); c()", "Int:3"},
    EvalCase{"function mk(k) return () -> k; var a = mk(1); var b = mk(2); a() + b()", "Int:3"},
    EvalCase{"var fs = []; for (i in 0...3) fs.push(() -> i); fs[0]() + fs[2]()", "Int:2"}));

// Errors raised by the interpreter are caught like thrown values, but break and return pass
// through a try without entering its catch. A throw out of nested calls also restores the scopes:
// g declares v as 2 before bad throws, yet the catch reads the outer v, 1.
INSTANTIATE_TEST_SUITE_P(TryAndThrow, Expressions, testing::Values(
    EvalCase{"try throw 'boom' catch (e:Dynamic) e", "String:boom"},
    EvalCase{"try throw 42 catch (e:Dynamic) e + 1", "Int:43"},
    EvalCase{"try throw {code: 7} catch (e:Dynamic) e.code", "Int:7"},
    EvalCase{"try 1 catch (e:Dynamic) 2", "Int:1"},
    EvalCase{"try null.x catch (e:Dynamic) 'caught'", "String:caught"},
    EvalCase{"var e = 'outer'; try throw 1 catch (e:Dynamic) {} e", "String:outer"},
    EvalCase{"var n = 0; while (true) { try break catch (e:Dynamic) n = 99; } n", "Int:0"},
    EvalCase{"function f() { try return 1 catch (e:Dynamic) return 2; } f()", "Int:1"},
    EvalCase{"function bad() throw 'x'; var v = 1; function g() { var v = 2; bad(); } try g() catch (e:Dynamic) v", "Int:1"},
    EvalCase{"try undefinedName catch (e:Dynamic) ('' + e).indexOf('Unknown variable') >= 0", "Bool:true"}));

// The first matching case wins, and a case whose guard is false is passed over for the next one.
// Case values are evaluated only until one matches, so f(2) never runs and n is 1. Without a match
// or a default the result is null.
INSTANTIATE_TEST_SUITE_P(Switch, Expressions, testing::Values(
    EvalCase{"switch (3) { case 1, 3: 'first'; case 3: 'second'; }", "String:first"},
    EvalCase{"switch (9) { case 1: 'one'; }", "null"},
    EvalCase{"switch (9) { case 1: 'one'; default: 'other'; }", "String:other"},
    EvalCase{"switch (2) { case 2 if (false): 'guarded'; case 2: 'plain'; }", "String:plain"},
    EvalCase{"var v = 5; switch (v) { case 5 if (v > 3): 'big'; case _: 'small'; }", "String:big"},
    EvalCase{"switch ('a') { case 'a': 1; case 'b': 2; }", "Int:1"},
    EvalCase{"switch (1.0) { case 1: 'int'; }", "String:int"},
    EvalCase{"var n = 0; function f(v) { n++; return v; } switch (1) { case f(1): 'a'; case f(2): 'b'; } n", "Int:1"}));

// In an array comprehension a pass whose if fails adds nothing, not even null. Type annotations
// and metadata do not change a value: 5 marked as String stays an Int.
INSTANTIATE_TEST_SUITE_P(Literals, Expressions, testing::Values(
    EvalCase{"[]", "Array:[]"},
    EvalCase{"[1, 'a', null]", "Array:[1,a,null]"},
    EvalCase{"var o = {a: 1, b: 'x'}; o.a + o.b", "String:1x"},
    EvalCase{"{a: 1, a: 2}.a", "Int:2"},
    EvalCase{"[for (i in 0...4) i * i]", "Array:[0,1,4,9]"},
    EvalCase{"[for (i in 0...6) if (i % 2 == 0) i]", "Array:[0,2,4]"},
    EvalCase{"@:meta(1) 5", "Int:5"},
    EvalCase{"(5 : String)", "Int:5"},
    EvalCase{"var s:Int = 'text'; s", "String:text"}));

TEST(Expressions, FailuresCarryTheirKindAndText) {
    // The message names the function when it has a name and leaves that part out for an arrow
    // function. A default value does not make a parameter optional, so g(1) still needs 2
    // arguments. A break inside a called function cannot end the caller's loop.
    const EvalCase cases[] = {
        {"missing", "Unknown variable: missing"},
        {"function f(a, ?b, ?c) return a; f()", "Invalid number of parameters. Got 0, required 1 for function 'f'"},
        {"function g(a, b = 3) return b; g(1)", "Invalid number of parameters. Got 1, required 2 for function 'g'"},
        {"(x -> x)()", "Invalid number of parameters. Got 0, required 1"},
        {"var o = null; o.m()", "Invalid access to field m"},
        {"break", "thrown:Invalid break"},
        {"continue", "thrown:Invalid continue"},
        {"function f() { break; } for (i in 0...2) f()", "thrown:Invalid break"},
        {"throw 'plain'", "thrown:plain"},
    };
    for (const EvalCase& c : cases) EXPECT_EQ(failure(c.text), c.expected) << c.text;
}

TEST(Expressions, ArgumentsAreEvaluatedBeforeTheObjectOfAMethodCall) {
    // The object is null, so the call fails after both log entries are made; the catch lets the
    // script go on and return the log.
    EXPECT_EQ(shown(run("var log = []; function o() { log.push('o'); return null; } "
                        "function a() { log.push('a'); return 1; } try o().m(a()) catch (e:Dynamic) {} log")),
              "Array:[a,o]");
    // With ?. on null the call is skipped and gives null, but its argument has already been
    // evaluated.
    EXPECT_EQ(shown(run("var log = []; function a() { log.push('a'); return 1; } var n = null; [n?.m(a()), log]")),
              "Array:[null,[a]]");
}

}  // namespace
}  // namespace hscript_test
