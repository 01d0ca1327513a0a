/*
 * Runs script loops over ranges, arrays, maps and iterator objects, and checks what break,
 * continue and return do to them and what happens to the loop variable. Most cases are rows of
 * script text and expected value fed to one parameterized test, each on a fresh interpreter, so a
 * global such as st set by one row does not reach the next. Scripts that must fail are compared by
 * their message, and the range iterator is also driven by name through reflection.
 */
#include "InterpFixture.h"

namespace hscript_test {
namespace {

class Loops : public testing::TestWithParam<EvalCase> {};

// Only the kind of the final value is compared; items inside an array appear as plain text,
// without their kinds.
TEST_P(Loops, Evaluate) { EXPECT_EQ(shown(run(GetParam().text)), GetParam().expected); }

// The end is exclusive, and a range that runs downward has no pass. Bounds are read once: n
// becomes 10 in the first pass, yet c ends at 3. A range is also a value, so moving min to 3
// before the loop leaves 3 and 4.
INSTANTIATE_TEST_SUITE_P(Ranges, Loops, testing::Values(
    EvalCase{"var s = []; for (i in 0...3) s.push(i); s", "Array:[0,1,2]"},
    EvalCase{"var s = []; for (i in 3...0) s.push(i); s", "Array:[]"},
    EvalCase{"var s = []; for (i in 3...3) s.push(i); s", "Array:[]"},
    EvalCase{"var s = []; for (i in 0...3.0) s.push(i); s", "Array:[0,1,2]"},
    EvalCase{"var n = 3; var c = 0; for (i in 0...n) { n = 10; c++; } c", "Int:3"},
    EvalCase{"var r = 0...2; [r.hasNext(), r.next(), r.next(), r.hasNext()]", "Array:[true,0,1,false]"},
    EvalCase{"'' + (1...2)", "String:InterpIterator"},
    EvalCase{"var r = 0...5; r.min = 3; var s = []; for (i in r) s.push(i); s", "Array:[3,4]"}));

// Arrays are read live: 1 adds 10 and 2 adds 20, the length is then 4, and both new items are
// still visited. Maps hand out values, not keys. A hasNext of 2 continues the loop while 0.5 ends
// it, and an iterator function that throws leaves the object's own hasNext and next in use.
INSTANTIATE_TEST_SUITE_P(Collections, Loops, testing::Values(
    EvalCase{"var s = 0; for (x in [1, 2, 3]) s += x; s", "Int:6"},
    EvalCase{"var a = [1, 2]; var s = []; for (x in a) { s.push(x); if (a.length < 4) a.push(x * 10); } s",
             "Array:[1,2,10,20]"},
    EvalCase{"var s = []; for (v in ['a' => 1, 'b' => 2]) s.push(v); s", "Array:[1,2]"},
    EvalCase{"var s = []; for (v in [5 => 'x', 7 => 'y']) s.push(v); s", "Array:[x,y]"},
    EvalCase{"it = {i: 0, hasNext: function() return it.i < 2, next: function() return it.i++}; "
             "var s = []; for (v in it) s.push(v); s",
             "Array:[0,1]"},
    EvalCase{"st = {n: 5}; var o = {iterator: () -> {hasNext: () -> st.n < 7, next: () -> st.n++}}; "
             "var s = []; for (v in o) s.push(v); s",
             "Array:[5,6]"},
    EvalCase{"var k = 0; var it = {hasNext: () -> k < 3 ? 2 : 0, next: () -> k++}; var c = 0; for (v in it) c++; c",
             "Int:3"},
    EvalCase{"var it = {hasNext: () -> 0.5, next: () -> 1}; var c = 0; for (v in it) c++; c", "Int:0"},
    EvalCase{"var bad = {iterator: function() throw 'no', hasNext: () -> false, next: () -> 1}; for (v in bad) {}; 'ok'",
             "String:ok"}));

// A condition of 2 or 'yes' does not count as true, but 1 does. In a do loop continue still
// evaluates the condition: tested++ yields 0 to 5, and 5 < 5 ends the loop after six passes,
// giving [6,6].
INSTANTIATE_TEST_SUITE_P(ControlFlow, Loops, testing::Values(
    EvalCase{"var s = []; for (i in 0...5) { if (i == 1) continue; if (i == 3) break; s.push(i); } s", "Array:[0,2]"},
    EvalCase{"var i = 0; while (true) { i++; if (i > 4) break; } i", "Int:5"},
    EvalCase{"var n = 0; while (1) { n++; break; } n", "Int:1"},
    EvalCase{"var n = 0; while (2) n++; n", "Int:0"},
    EvalCase{"var n = 0; while ('yes') n++; n", "Int:0"},
    EvalCase{"var n = 0; do n++ while (false); n", "Int:1"},
    EvalCase{"var n = 0; var tested = 0; do { n++; if (n < 3) continue; } while ((tested++) < 5); [n, tested]",
             "Array:[6,6]"},
    EvalCase{"function f() { for (i in 0...10) if (i == 4) return i; return -1; } f()", "Int:4"},
    EvalCase{"function f() { while (true) { try return 'r' catch (e:Dynamic) {} } } f()", "String:r"},
    EvalCase{"var s = []; for (i in 0...2) for (j in 0...3) { if (j == 1) break; s.push([i, j]); } s",
             "Array:[[0,0],[1,0]]"}));

// The loop variable hides an outer local or global of the same name, whose value is back after the
// loop, also when break leaves it. The last row shows that a for loop itself yields null.
INSTANTIATE_TEST_SUITE_P(LoopVariables, Loops, testing::Values(
    EvalCase{"var i = 'outer'; for (i in 0...3) {} i", "String:outer"},
    EvalCase{"var i = 'outer'; for (i in 0...3) break; i", "String:outer"},
    EvalCase{"i = 'global'; for (i in 0...3) {} i", "String:global"},
    EvalCase{"var i = 'outer'; while (true) { var i = 1; break; } i", "String:outer"},
    EvalCase{"var x = 1; for (x in [x + 10]) x", "null"}));

// Looping over null throws a plain value, the other cases an Error record. With both bounds wrong,
// as in (2.5)...null, the right one is reported, and a Bool bound is named null in the message.
TEST(Loops, InvalidIterablesAndBounds) {
    const EvalCase cases[] = {
        {"for (x in null) {}", "thrown:Null Object Reference"},
        {"for (c in 'abc') {}", "Invalid iterator: abc"},
        {"for (x in 5) {}", "Invalid iterator: 5"},
        {"for (x in {a: 1}) {}", "Invalid iterator: { a : 1 }"},
        {"0...2.5", "Float should be Int"},
        {"0...null", "null should be Int"},
        {"(2.5)...null", "null should be Int"},
        {"'a'...3", "String should be Int"},
        {"true...3", "null should be Int"},
    };
    for (const EvalCase& c : cases) EXPECT_EQ(failure(c.text), c.expected) << c.text;
}

TEST(Loops, RangeIteratorByName) {
    auto cls = rt::ClassInfo::byName("quorvex.hscript.InterpIterator");
    ASSERT_NE(cls, nullptr);
    const rt::Value empty = cls->createEmpty();
    EXPECT_EQ(rt::fieldNames(empty), (std::vector<std::string>{"min", "max"}));
    // The field holds whole numbers, so 2.9 loses its fraction and reads back as 2.
    rt::setField(empty, "max", rt::Value(2.9));
    EXPECT_EQ(shown(rt::getField(empty, "max")), "Int:2");
    // An empty instance starts with min at 0, which is the first value next hands out.
    EXPECT_EQ(shown(rt::callMethod(empty, "next", {})), "Int:0");
}

}  // namespace
}  // namespace hscript_test
