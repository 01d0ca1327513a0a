/*
 * Parses short scripts with conditional directives and checks which part of the text reaches the
 * parser, by the printed tree, the error text or a line number. Flags go into preprocesorValues
 * before parseString is called, because the directives are evaluated during that call. Texts that
 * need no flag go through the shared parse, print and parseError helpers.
 */
#include "ScriptFixture.h"

namespace hscript_test {
namespace {

struct PreproCase {
    std::vector<const char*> defined;
    const char* text;
    const char* printed;
};

class Preprocessor : public testing::TestWithParam<PreproCase> {};

TEST_P(Preprocessor, KeepsTheTakenBranch) {
    const PreproCase& c = GetParam();
    auto p = scriptParser();
    // The flags hold false and their branches are still expected to be taken: a name counts by
    // being defined, not by its value.
    for (const char* name : c.defined) p->preprocesorValues->set(name, rt::Value(false));
    EXPECT_EQ(Printer::toString(p->parseString(c.text).get()), c.printed) << c.text;
}

// Text that leaves nothing prints as {}, one statement prints bare and several print as a block.
// With a defined and b not, the nested case drops X, keeps W, then goes on to Y and Z, which gives
// a block of three.
INSTANTIATE_TEST_SUITE_P(
    Chains, Preprocessor,
    testing::Values(PreproCase{{}, "#if debug A; #end", "{}"}, PreproCase{{}, "#if !debug A; #end", "A"},
                    PreproCase{{}, "#if debug A; #else B; #end", "B"}, PreproCase{{}, "#if true A; #end", "{}"},
                    PreproCase{{"a"}, "#if a A; #elseif b B; #else C; #end", "A"},
                    PreproCase{{"b"}, "#if a A; #elseif b B; #else C; #end", "B"},
                    PreproCase{{}, "#if a A; #elseif b B; #else C; #end", "C"},
                    PreproCase{{"a", "b"}, "#if a A; #elseif b B; #else C; #end", "A"},
                    PreproCase{{"b"}, "#if (a || b) A; #end", "A"}, PreproCase{{"a", "b"}, "#if (a && !b) A; #end", "{}"},
                    PreproCase{{"a"}, "#if (a && !b) A; #end", "A"},
                    PreproCase{{"a"}, "x = 1 #if a + 2 #end;", "x = 1 + 2"},
                    PreproCase{{}, "#if a #if b X; #end Y; #end Z;", "Z"},
                    PreproCase{{"a"}, "#if a #if b X; #else W; #end Y; #end Z;", "{\n  W;\n  Y;\n  Z;\n}"},
                    PreproCase{{}, "#if a A; #end\n#if a B; #end\nC;", "C"}));

TEST(Preprocessor, OperatorWithoutParenthesesStaysInTheText) {
    auto p = scriptParser();
    p->preprocesorValues->set("a", rt::Value(1));
    // The condition ends at the bare name a, so "|| b x;" is left as script text and the parser
    // meets || where an expression should start.
    rt::Ref<Error> e = errorOf([&] { p->parseString("#if a || b x; #end"); });
    ASSERT_TRUE(e);
    EXPECT_EQ(Printer::errorToString(e.get(), false), "Unexpected token: \"||\"");
}

TEST(Preprocessor, StrayDirectivesReachTheParserAsTokens) {
    for (const char* text : {"#end", "#else", "#elseif", "#error"}) {
        rt::Ref<Error> e = parseError(text);
        ASSERT_TRUE(e) << text;
        EXPECT_EQ(Printer::errorToString(e.get(), false), std::string("Unexpected token: \"") + text + "\"");
    }
}

TEST(Preprocessor, SkippedTextIsStillLexed) {
    rt::Ref<Error> e = parseError("#if no\n'open\n#end");
    ASSERT_TRUE(e);
    EXPECT_EQ(Printer::errorToString(e.get()), "hscript:2: Unterminated string");
    // A condition nested in skipped text is evaluated as well, so the constant 1 raises its error
    // although the outer branch is not taken.
    rt::Ref<Error> nested = parseError("#if no #if (1) x; #end #end");
    ASSERT_TRUE(nested);
    EXPECT_EQ(Printer::errorToString(nested.get(), false), "Invalid preprocessor (Can't eval EConst)");
}

TEST(Preprocessor, LinesCountThroughSkippedBranches) {
    ExprRef e = parse("#if no\n\n\n#end\nx");
    EXPECT_EQ(e->line, 5);
}

TEST(Preprocessor, TakenBranchNeedsNoEnd) { EXPECT_EQ(print("#if !a x;"), "x"); }

TEST(Preprocessor, DirectiveInConditionLookAheadDoesNotCloseIt) {
    // The #end is read while the condition is still being parsed, before its entry exists.
    rt::Ref<Error> e = parseError("#if (a) #end x;");
    ASSERT_TRUE(e);
    EXPECT_EQ(Printer::errorToString(e.get(), false), "Invalid preprocessor (Unclosed)");
}

}  // namespace
}  // namespace hscript_test
