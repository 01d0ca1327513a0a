/*
 * Checks the trees the parser builds for expressions, seen in three ways. A shape string with
 * parentheses around operators shows how they group, printing the tree back as script shows what
 * literals and comprehensions turn into, and direct looks at a node show its kind, arguments,
 * offsets and line. The tables feed the first two, and the plain tests cover what a printed text
 * cannot show, along with the parser's options and the tokens it leaves unread.
 */
#include "ScriptFixture.h"

namespace hscript_test {
namespace {

struct ShapeCase {
    const char* text;
    // The tree with parentheses written around operators, so that two groupings of the same text
    // cannot look alike.
    const char* shape;
};

class Grouping : public testing::TestWithParam<ShapeCase> {};

TEST_P(Grouping, OperatorsGroupByPriority) { EXPECT_EQ(shape(parse(GetParam().text).get()), GetParam().shape) << GetParam().text; }

INSTANTIATE_TEST_SUITE_P(
    Binary, Grouping,
    testing::Values(ShapeCase{"1 + 2 * 3", "(1 + (2 * 3))"}, ShapeCase{"1 * 2 + 3", "((1 * 2) + 3)"},
                    ShapeCase{"a % b * c", "((a % b) * c)"}, ShapeCase{"a & b == c", "((a & b) == c)"},
                    ShapeCase{"a - b - c", "((a - b) - c)"}, ShapeCase{"a = b = c", "(a = (b = c))"},
                    ShapeCase{"a = b += c", "(a = (b += c))"}, ShapeCase{"a << 1 + 2", "(a << (1 + 2))"},
                    ShapeCase{"a || b && c", "(a || (b && c))"}, ShapeCase{"a && b || c", "((a && b) || c)"},
                    ShapeCase{"0...n + 1", "(0 ... (n + 1))"}, ShapeCase{"a < b == c > d", "(((a < b) == c) > d)"},
                    ShapeCase{"a ?? b + c", "(a ?? (b + c))"}, ShapeCase{"a + b ?? c", "(a + (b ?? c))"},
                    ShapeCase{"a ?? b ?? c", "((a ?? b) ?? c)"}, ShapeCase{"x = a -> b", "(x = function(a) return b)"},
                    ShapeCase{"a.b.c + f(x)[0]", "(a.b.c + f(x)[0])"}));

// A minus is folded into a number only when the number is its whole operand: "-5" comes out bare,
// while in "-2 * 3" the 2 keeps the parentheses of a unary operator, as x does in "(-x)". The
// condition of ?: takes in the whole operator expression before it, though not an assignment: "x =
// c ? 1 : 2" assigns the chosen value. The last row is the lowest 32-bit Int, whose digits without
// the minus are one too large for an Int.
INSTANTIATE_TEST_SUITE_P(
    UnaryAndConditional, Grouping,
    testing::Values(ShapeCase{"-5", "-5"}, ShapeCase{"-2.5", "-2.5"}, ShapeCase{"-x", "(-x)"},
                    ShapeCase{"-2 * 3", "((-2) * 3)"}, ShapeCase{"!a && b", "((!a) && b)"}, ShapeCase{"-a * b", "((-a) * b)"},
                    ShapeCase{"~a | b", "((~a) | b)"}, ShapeCase{"x++", "(x++)"}, ShapeCase{"++x", "(++x)"},
                    ShapeCase{"x++ + 1", "((x++) + 1)"}, ShapeCase{"c ? 1 : 2", "(c ? 1 : 2)"},
                    ShapeCase{"x = c ? 1 : 2", "(x = (c ? 1 : 2))"}, ShapeCase{"a || b ? 1 : 2", "((a || b) ? 1 : 2)"},
                    ShapeCase{"a + b ? c : d", "((a + b) ? c : d)"}, ShapeCase{"!c ? x : y", "((!c) ? x : y)"},
                    ShapeCase{"-2147483648", "-2147483648"}));

TEST(Expressions, NegatedConstantsFold) {
    ExprRef e = parse("-5");
    ASSERT_EQ(kindName(e.get()), "EConst");
    // Written out with its argument, the node shows that the value itself is -5, with no operator
    // left around a 5.
    EXPECT_EQ(rt::Value(e->e).toString(), "EConst(CInt(-5))");
    EXPECT_EQ(e->pmin, 0);
    // Offset 1 is the digit, the last character included, and the start at 0 shows that the folded
    // constant covers the minus too.
    EXPECT_EQ(e->pmax, 1);
    ExprRef x = parse("-x");
    EXPECT_EQ(x->pmin, 1);  // a prefix node spans its operand only
}

TEST(Expressions, FieldsCallsAndSafeAccess) {
    ExprRef safe = parse("a?.b");
    // The kind is settled first because what args holds depends on it: for a field access args[2]
    // is the flag for "?.", for a call args[1] is the list of arguments.
    ASSERT_EQ(kindName(safe.get()), "EField");
    EXPECT_TRUE(safe->e->args[2].toBool());
    EXPECT_FALSE(parse("a.b")->e->args[2].toBool());
    // A call without arguments holds an empty list, not null, so code walking the tree can read
    // the length without a check.
    EXPECT_EQ(parse("f()")->e->args[1].asArray()->length(), 0);
    EXPECT_EQ(parse("f(a, b)")->e->args[1].asArray()->length(), 2);
}

TEST_P(PrintsBack, ParseAndPrintBack) { EXPECT_EQ(print(GetParam().text), GetParam().printed) << GetParam().text; }

// Much of this sugar is gone from the tree: arrow functions come back as plain functions, and a
// comprehension as a block that fills a list and ends with it. The push goes around the value,
// inside a loop body or an if without an else, so "[for (i in a) if (i > 0) i]" skips items; with
// an else, the whole if is the value pushed. In "function(a) {}(1)" the (1) calls the body {},
// while after the block "{ a; }" it calls the function.
INSTANTIATE_TEST_SUITE_P(
    Literals, PrintsBack,
    testing::Values(PrintCase{"{}", "{}"}, PrintCase{"x = {a: 1, b: 2,}", "x = {\n  a : 1,\n  b : 2\n}"},
                    PrintCase{"x = {\"k\": 1}", "x = {\n  k : 1\n}"}, PrintCase{"{ a; }", "{\n  a;\n}"},
                    PrintCase{"[1, 2,]", "[1, 2]"}, PrintCase{"[1 2]", "[1, 2]"}, PrintCase{"[a => 1]", "[a => 1]"},
                    PrintCase{"x -> x * 2", "function(x) return x * 2"}, PrintCase{"(x) -> 1", "function(x) return 1"},
                    PrintCase{"(x:Int) -> 1", "function(x : Int) return 1"},
                    PrintCase{"(a, b:Int) -> a", "function(a, b : Int) return a"}, PrintCase{"() -> 1", "function() return 1"},
                    PrintCase{"(a : Int)", "(a : Int)"}, PrintCase{"@meta(1) x", "@meta(1) x"},
                    PrintCase{"function(a) {}(1)", "function(a) ({})(1)"},
                    PrintCase{"function(a) { a; }(1)", "(function(a) {\n  a;\n})(1)"}, PrintCase{"new a.b.C(1, 2).x", "new a.b.C(1, 2).x"},
                    PrintCase{"[for (i in 0...3) i * 2]",
                              "{\n  var __a_0 = [];\n  for( i in 0 ... 3 ) __a_0.push(i * 2);\n  __a_0;\n}"},
                    PrintCase{"[for (i in a) if (i > 0) i]",
                              "{\n  var __a_0 = [];\n  for( i in a ) if( i > 0 ) __a_0.push(i);\n  __a_0;\n}"},
                    PrintCase{"[while (c) {x;}]", "{\n  var __a_0 = [];\n  while( (c) ) {\n    __a_0.push(x);\n  };\n  __a_0;\n}"},
                    PrintCase{"[for (i in a) if (i) 1 else 2]",
                              "{\n  var __a_0 = [];\n  for( i in a ) __a_0.push(if( i ) 1 else 2);\n  __a_0;\n}"}));

// The number in the name keeps the lists of two comprehensions in one text apart; the rows above,
// parsed one by one, start again at 0.
TEST(Expressions, ComprehensionNamesCountUpWithinAParse) {
    EXPECT_EQ(print("[for (i in a) i]; [for (j in b) j];"),
              "{\n  {\n    var __a_0 = [];\n    for( i in a ) __a_0.push(i);\n    __a_0;\n  };\n"
              "  {\n    var __a_1 = [];\n    for( j in b ) __a_1.push(j);\n    __a_1;\n  };\n}");
}

TEST(Expressions, PostfixAfterBlockOrParenthesesIsNotApplied) {
    // The block ends its statement without a semicolon, so the ++ starts the next one as a prefix
    // of b.
    EXPECT_EQ(print("{a;}++b"), "{\n  {\n    a;\n  };\n  ++b;\n}");
    auto p = scriptParser();
    // The parser is driven by hand here because parseString would read on to the end of the text.
    // parseExpr takes one expression, and the next token then shows where it stopped.
    p->initParser("hscript");
    p->input = rt::String::make("(x)++");
    EXPECT_EQ(kindName(p->parseExpr().get()), "EParent");
    EXPECT_EQ(rt::Value(p->token()).toString(), "TOp(++)");  // left over for the caller
}

TEST(Expressions, QuotedKeysNeedJson) {
    // A Parser made directly, without the settings of scriptParser, does not take quoted keys: the
    // string is read, and the colon after it is the error. The table above has such a key
    // accepted.
    auto p = rt::make<Parser>();
    rt::Ref<Error> e = errorOf([&] { p->parseString("{\"k\": 1}"); });
    ASSERT_TRUE(e);
    EXPECT_EQ(Printer::errorToString(e.get(), false), "Unexpected token: \":\"");
}

TEST(Expressions, MetadataNeedsItsOption) {
    auto p = rt::make<Parser>();
    rt::Ref<Error> e = errorOf([&] { p->parseString("@meta(1) x"); });
    ASSERT_TRUE(e);
    EXPECT_EQ(Printer::errorToString(e.get(), false), "Unexpected token: \"@meta\"");
}

// The answer depends on how the expression ends, not on its own kind: a var looks at its value or
// its type, a return or an assignment at its right side, an if at its else. A prefix operator is
// not looked through, so "-{}" still needs a semicolon.
TEST(Expressions, IsBlockDecidesWhetherASemicolonIsNeeded) {
    const std::vector<std::pair<const char*, bool>> cases = {
        {"var x = function() {}", true}, {"var x = 1", false}, {"var o : {a:Int}", true}, {"return {}", true},
        {"return;", false},              {"x++", false},       {"if (a) b else {}", true}, {"while (x) {}", true},
        {"x = {}", true},                {"-{}", false},
    };
    for (const auto& [text, block] : cases) EXPECT_EQ(Parser::isBlock(parse(text).get()), block) << text;
}

TEST(Expressions, NodesCarryTheLineOfTheirLastToken) {
    ExprRef block = parse("{\n a;\n}");
    EXPECT_EQ(block->line, 3);
    EXPECT_EQ(block->pmin, 0);
    EXPECT_EQ(block->pmax, 6);
}

// Several expressions are wrapped in a block, whereas a single one such as "-5" comes back as its
// own node.
TEST(Expressions, TopLevelBlockSpansTheText) {
    ExprRef e = parse("a; b;");
    EXPECT_EQ(kindName(e.get()), "EBlock");
    EXPECT_EQ(e->pmin, 0);
    EXPECT_EQ(e->origin, "hscript");
    // A text with nothing to run still gives an empty block rather than null.
    EXPECT_EQ(kindName(parse("  // only a comment").get()), "EBlock");
    EXPECT_EQ(print(""), "{}");
}

}  // namespace
}  // namespace hscript_test
