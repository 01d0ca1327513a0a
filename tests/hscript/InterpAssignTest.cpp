/*
 * Runs short scripts that assign, compound-assign or increment, and compares the printed result or
 * failure text with an expected string. Three tables feed one parameterised fixture. The separate
 * tests cover refused targets, the order in which the two sides run, and final names. Where a test
 * reads a variable after the script has failed, it passes in its own interpreter and looks the
 * name up there.
 */
#include "InterpFixture.h"

namespace hscript_test {
namespace {

class Assignment : public testing::TestWithParam<EvalCase> {};

TEST_P(Assignment, Evaluate) { EXPECT_EQ(shown(run(GetParam().text)), GetParam().expected); }

// Writing past the end fills the gap with null, so a[3] on a two-item array leaves null at index
// 2, while a write at -1 changes nothing. An assignment through ?. on null gives null but still
// runs its right side, which is why n ends as 1.
INSTANTIATE_TEST_SUITE_P(Targets, Assignment, testing::Values(
    EvalCase{"x = 5; x", "Int:5"},
    EvalCase{"function f() { var x = 1; x = 2; return x; } x = 0; [f(), x]", "Array:[2,0]"},
    EvalCase{"var a = [1, 2]; a[3] = 4; a", "Array:[1,2,null,4]"},
    EvalCase{"var a = [1]; a[-1] = 9; a", "Array:[1]"},
    EvalCase{"var o = null; o?.b = 3", "null"},
    EvalCase{"var n = 0; function f() { n++; return 1; } var o = null; o?.b = f(); n", "Int:1"},
    EvalCase{"(x = 3) + 1", "Int:4"},
    EvalCase{"final k = 1; k = 2", "Int:2"}));

// The bitwise chain goes 7 % 4 = 3, 3 << 2 = 12, 12 | 1 = 13, 13 ^ 3 = 14, 14 & 14 = 14. Calls
// inside a target run once, so c stays 1, and the null-default operator skips its right side when
// the target already has a value. The backslash in ?\?= keeps C++ from reading a trigraph for #.
INSTANTIATE_TEST_SUITE_P(Compound, Assignment, testing::Values(
    EvalCase{"var x = 5; x += 2; x -= 1; x *= 3; x", "Int:18"},
    EvalCase{"var x = 7; x /= 2; x", "Float:3.5"},
    EvalCase{"var x = 7; x %= 4; x <<= 2; x |= 1; x ^= 3; x &= 14; x", "Int:14"},
    EvalCase{"var x = -16; x >>= 2; x", "Int:-4"},
    EvalCase{"var x = -1; x >>>= 28; x", "Int:15"},
    EvalCase{"var s = 'a'; s += 1; s", "String:a1"},
    EvalCase{"var x = null; x ?\?= 4; x", "Int:4"},
    EvalCase{"var n = 0; function g() { n++; return 9; } var x = 1; x ?\?= g(); [x, n]", "Array:[1,1]"},
    EvalCase{"var c = 0; function i() { c++; return 0; } var a = [1]; a[i()] += 1; [a, c]", "Array:[[2],1]"},
    EvalCase{"var c = 0; var o = {f: 1}; function get() { c++; return o; } get().f += 1; [o.f, c]", "Array:[2,1]"},
    EvalCase{"var m = ['k' => 5]; var n = 0; function g() { n++; return 1; } m['k'] ?\?= g(); [m['k'], n]",
             "Array:[5,1]"},
    EvalCase{"import orb.math.OrbRect; OrbRect = 1; OrbRect", "Int:1"},
    EvalCase{"var o = null; o?.f += 1", "null"}));

// Array elements are incremented as Ints: 1.5 reads as 1 and becomes 2, '7' becomes 8, and the
// largest Int wraps to the smallest. Variables and fields keep their kind, so 'a' becomes a1 and
// 1.5 becomes 2.5. A null variable gives null from n++ yet ends as 1, whereas a missing map key
// gives 0.
INSTANTIATE_TEST_SUITE_P(Increments, Assignment, testing::Values(
    EvalCase{"var s = 'a'; s++; s", "String:a1"},
    EvalCase{"var n = null; [n++, n]", "Array:[null,1]"},
    EvalCase{"var n = null; ++n", "Int:1"},
    EvalCase{"var i = 5; [i++, i, ++i, i--, --i]", "Array:[5,6,7,7,5]"},
    EvalCase{"var m = ['a' => 1]; [m['k']++, m['k'], ++m['k']]", "Array:[0,1,2]"},
    EvalCase{"var a = [1.5]; [a[0]++, a[0]]", "Array:[1,2]"},
    EvalCase{"var a = [2147483647]; a[0]++; a[0]", "Int:-2147483648"},
    EvalCase{"var a = ['7']; a[0]++; a[0]", "Int:8"},
    EvalCase{"var o = {v: 1.5}; o.v++; o.v", "Float:2.5"},
    EvalCase{"var x = 1; function f() x++; f(); f(); x", "Int:3"},
    EvalCase{"g = 1; g++; g", "Int:2"},
    EvalCase{"var o = null; o?.v++", "null"}));

TEST(Assignment, Failures) {
    const EvalCase cases[] = {
        {"function f() return 1; f() = 3", "Invalid operator: ="},
        {"var x = 1; (x) = 1", "Invalid operator: ="},
        {"var n = 0; function f() { n++; return 1; } f() += 1", "Invalid operator: +="},
        {"1++", "Invalid operator: ++"},
        {"--1", "Invalid operator: --"},
        {"x += 1", "Unknown variable: x"},
        {"x++", "Unknown variable: x"},
        {"final k = 1; k++", "Cannot reassign final, for constant expression -> k"},
        {"var o = null; o.b = 1", "Invalid access to field b"},
        {"var a = null; a[0] = 1", "thrown:Null Object Reference"},
    };
    for (const EvalCase& c : cases) EXPECT_EQ(failure(c.text), c.expected) << c.text;
}

TEST(Assignment, RightSideFirstThenTheTarget) {
    auto in = rt::make<Interp>();
    // The names log and calls are assigned without var so that they can be read from the
    // interpreter's variables once the script has failed.
    EXPECT_EQ(failure("log = []; function f() { log.push('f'); return 1; } var a = null; a.b = f()", false, in.get()),
              "Invalid access to field b");
    EXPECT_EQ(shown(in->variables->get("log")), "Array:[f]");
    EXPECT_EQ(failure("calls = 0; function g() { calls++; return 1; } g() += 1", false, in.get()), "Invalid operator: +=");
    // A call is refused as a compound target before it runs, so g never counts.
    EXPECT_EQ(shown(in->variables->get("calls")), "Int:0");
}

TEST(Assignment, FinalNamesKeepTheirValueAndWarn) {
    // The capture has to be in place before the script runs, or the warnings would be missed.
    LogCapture warned(quorvex::rune::Rune::warn());
    EXPECT_EQ(shown(run("final k = 1; k = 2; k += 5; k")), "Int:1");
    // One warning comes from = and one from +=, and neither stops the script. The assertion ends
    // the test here on a wrong count, before an element is indexed.
    ASSERT_EQ(warned.lines.size(), 2u);
    EXPECT_EQ(warned.lines[0], "hscript:1: Cannot reassign final, for constant expression -> k @ hscript:1");
}

}  // namespace
}  // namespace hscript_test
