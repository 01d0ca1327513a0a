/*
 * Checks what script operators yield and how the interpreter finds them in its operator table.
 * Rows of script text and expected value cover arithmetic, joining of text, equality, ordering and
 * logic, and they compare the kind too, because whether a number ends as Int or Float is part of
 * the behaviour. The remaining tests work on the table itself: they look operators up by text,
 * then remove or replace entries in one interpreter's binops and put the built-in ones back with
 * initOps.
 */
#include "InterpFixture.h"
#include "quorvex/hscript/InterpOperator.h"

namespace hscript_test {
namespace {

class Operators : public testing::TestWithParam<EvalCase> {};

TEST_P(Operators, Evaluate) { EXPECT_EQ(shown(run(GetParam().text)), GetParam().expected); }

// Small whole results become Int, as 0.5 + 0.5 does, while 256.0 and 300 are Float; bitwise
// results stay Int at any size. Text counts by its leading number, so ' 2.5e1x' * 2 is 25 * 2 =
// 50, and text without one counts as 0, as does null. Shifts use the low five bits of the count:
// 33 shifts by 1, and 1 << 33 is 2.
INSTANTIATE_TEST_SUITE_P(Arithmetic, Operators, testing::Values(
    EvalCase{"1 + 2", "Int:3"},
    EvalCase{"0.5 + 0.5", "Int:1"},
    EvalCase{"100 + 200", "Float:300"},
    EvalCase{"2.0", "Int:2"},
    EvalCase{"-1.0", "Int:-1"},
    EvalCase{"256.0", "Float:256"},
    EvalCase{"2147483647 + 1", "Float:2147483648"},
    EvalCase{"2147483647 | 0", "Int:2147483647"},
    EvalCase{"4294967296.0 | 0", "Int:-2147483648"},
    EvalCase{"7 / 2", "Float:3.5"},
    EvalCase{"6 / 3", "Int:2"},
    EvalCase{"1 / 0", "Float:Infinity"},
    EvalCase{"0 / 0", "Float:NaN"},
    EvalCase{"-7 % 3", "Int:-1"},
    EvalCase{"7.5 % 2", "Float:1.5"},
    EvalCase{"5 % 0", "Float:NaN"},
    EvalCase{"1 << 33", "Int:2"},
    EvalCase{"-16 >> 2", "Int:-4"},
    EvalCase{"-1 >>> 28", "Int:15"},
    EvalCase{"-1 >>> 0", "Int:-1"},
    EvalCase{"6 & 3", "Int:2"},
    EvalCase{"6 ^ 3", "Int:5"},
    EvalCase{"~5", "Int:-6"},
    EvalCase{"~null", "Int:-1"},
    EvalCase{"-null", "Int:0"},
    EvalCase{"-'3'", "Float:-3"},
    EvalCase{"'5' - 2", "Int:3"},
    EvalCase{"' 2.5e1x' * 2", "Int:50"},
    EvalCase{"'abc' * 2", "Int:0"},
    EvalCase{"null - 1", "Int:-1"},
    EvalCase{"'12abc' | 0", "Int:12"},
    EvalCase{"[1] * 2", "Int:0"}));

// Plus adds only when both sides are numbers; null + null and true + 1 are joined as text. A whole
// Float is written without a decimal point, so 'v' + (100 + 200) gives v300.
INSTANTIATE_TEST_SUITE_P(Concatenation, Operators, testing::Values(
    EvalCase{"'a' + null", "String:anull"},
    EvalCase{"null + null", "String:nullnull"},
    EvalCase{"true + 1", "String:true1"},
    EvalCase{"'a' + 1", "String:a1"},
    EvalCase{"1 + 'a'", "String:1a"},
    EvalCase{"'x' + 0.1", "String:x0.1"},
    EvalCase{"'v' + (100 + 200)", "String:v300"},
    EvalCase{"'' + [1, 'b']", "String:[1,b]"}));

// Int and Float compare by value and a Bool counts as 1 or 0, but text is not turned into a
// number. Arrays are equal only when they are the same object, and NaN differs even from itself.
INSTANTIATE_TEST_SUITE_P(Equality, Operators, testing::Values(
    EvalCase{"1 == 1.0", "Bool:true"},
    EvalCase{"true == 1", "Bool:true"},
    EvalCase{"false == 0", "Bool:true"},
    EvalCase{"'1' == 1", "Bool:false"},
    EvalCase{"'1' != 1", "Bool:true"},
    EvalCase{"null == 0", "Bool:false"},
    EvalCase{"null == null", "Bool:true"},
    EvalCase{"0 / 0 == 0 / 0", "Bool:false"},
    EvalCase{"0 / 0 != 0 / 0", "Bool:true"},
    EvalCase{"'ab' == 'a' + 'b'", "Bool:true"},
    EvalCase{"[1] == [1]", "Bool:false"},
    EvalCase{"var a = [1]; a == a", "Bool:true"},
    EvalCase{"var o = {x: 1}; o == o", "Bool:true"}));

// Text is ordered by character code, so 'B' (66) comes before 'a' (97). Text and a number have no
// order: '10' is neither below 9 nor at least 9. Null equals null, which makes <= true, yet null
// >= 0 is false.
INSTANTIATE_TEST_SUITE_P(Ordering, Operators, testing::Values(
    EvalCase{"null <= null", "Bool:true"},
    EvalCase{"null < null", "Bool:false"},
    EvalCase{"null >= 0", "Bool:false"},
    EvalCase{"'a' < 'b'", "Bool:true"},
    EvalCase{"'ab' < 'abc'", "Bool:true"},
    EvalCase{"'B' < 'a'", "Bool:true"},
    EvalCase{"'10' < 9", "Bool:false"},
    EvalCase{"'10' >= 9", "Bool:false"},
    EvalCase{"1 < 1.5", "Bool:true"},
    EvalCase{"2 > 1", "Bool:true"},
    EvalCase{"2 >= 2", "Bool:true"},
    EvalCase{"0 / 0 < 1", "Bool:false"},
    EvalCase{"false < true", "Bool:true"},
    EvalCase{"var a = [1]; a <= a && !(a < a)", "Bool:true"}));

INSTANTIATE_TEST_SUITE_P(Logic, Operators, testing::Values(
    EvalCase{"var n = 0; function f() { n++; return true; } 1 || f(); n", "Int:0"},
    EvalCase{"var n = 0; function f() { n++; return true; } 2 || f(); n", "Int:1"},
    EvalCase{"var n = 0; function f() { n++; return true; } 'yes' || f(); n", "Int:1"},
    EvalCase{"var n = 0; function f() { n++; return true; } 'yes' && f(); n", "Int:0"},
    EvalCase{"'yes' && true", "Bool:false"},
    EvalCase{"true && 1", "Bool:true"},
    EvalCase{"1.0 || false", "Bool:true"},
    EvalCase{"0 ?? 5", "Int:0"},
    EvalCase{"null ?? 5", "Int:5"},
    EvalCase{"var n = 0; function f() { n++; return 1; } var a = 3; a ?? f(); n", "Int:0"},
    EvalCase{"!0", "Bool:true"},
    EvalCase{"!null", "Bool:true"},
    EvalCase{"!'x'", "Bool:true"},
    EvalCase{"!1", "Bool:false"},
    EvalCase{"!true", "Bool:false"}));

// Each operator of the table is found by its text, and texts of no operator by none.
TEST(OperatorTable, OperatorsFoundByTheirTexts) {
    // Texts and Op values share one order: the text at index i must belong to the operator
    // numbered i, so a new operator has to go in at the same place in both.
    for (size_t i = 0; i < Interp::kOperatorCount; ++i) EXPECT_EQ(operatorOf(kOperatorTexts[i]), static_cast<Op>(i)) << kOperatorTexts[i];
    // Near misses must give None instead of a shorter match; === must not be taken for ==. The
    // unary ! is no entry of this table either.
    for (const char* text : {"", "!", "=>", "->", "?", "===", "<<<", "&&=", "||=", ">>>>", "+++", "a"})
        EXPECT_EQ(operatorOf(text), Op::None) << text;
}

TEST(OperatorTable, UnknownOperatorsAndTheOperandsTheyLeaveUnevaluated) {
    // The first item has no arrow, so the literal is not taken as a map and => is run as a binary
    // operator, for which there is no entry.
    EXPECT_EQ(failure("var n = 0; [1, (n = 2) => 3]"), "Invalid operator: =>");
    auto in = rt::make<Interp>();
    // An operator whose entry is removed is refused before its operands run.
    in->binops->remove("+");
    EXPECT_EQ(failure("var n = 0; (n = 1) + 2", false, in.get()), "Invalid operator: +");
    EXPECT_EQ(shown(in->variables->get("n")), "null");
}

TEST(OperatorTable, EntriesCanBeReplacedByFunctionValues) {
    auto in = rt::make<Interp>();
    // An entry set from outside receives the operand expressions themselves.
    in->binops->set("-", rt::Value(rt::makeFunction("minus", 2, [](std::span<const rt::Value> args) {
        // Since the operands come unevaluated, the undefined names a and b raise nothing and are
        // simply printed back as a|b.
        return rt::Value(Printer::toString(args[0].as<Expr>()) + "|" + Printer::toString(args[1].as<Expr>()));
    })));
    EXPECT_EQ(shown(run("a - b", in.get())), "String:a|b");
    // Filling the table again replaces the function set above, so minus subtracts once more.
    in->initOps();
    EXPECT_EQ(shown(run("5 - 2", in.get())), "Int:3");
}

}  // namespace
}  // namespace hscript_test
