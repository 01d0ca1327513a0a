/*
 * Checks the errors that broken script texts give: their wording, their place in the text and the
 * origin they name. Two tables of texts go through one parameterised test, which parses a row's
 * text and compares the error with the rest of the row; the first table holds texts that fail
 * while characters are read, the second texts whose tokens or directives do not fit together. The
 * plain tests after them build errors by hand to check the wording of the kinds, then parse a text
 * under another origin and one with a NUL in it.
 */
#include "ScriptFixture.h"

namespace hscript_test {
namespace {

struct ErrorCase {
    // The text comes first because the rows are aggregates, filled in order: text, message, pmin,
    // pmax.
    const char* text;
    const char* message;  // errorToString with the position prefix
    // Offsets into the text from zero, both ends included: "else" in "else x;" is 0 to 3, and a
    // single character has the same number twice. An error at the end of the text lies one past
    // its last character, so "#" alone gives 1.
    int32_t pmin, pmax;
};

class ParseErrors : public testing::TestWithParam<ErrorCase> {};

// Message and offsets are compared apart because the message shows only the line. A wrong offset
// would otherwise pass unseen.
TEST_P(ParseErrors, ReportKindTextAndPosition) {
    const ErrorCase& c = GetParam();
    rt::Ref<Error> e = parseError(c.text);
    // An assertion that ends the test at once, since the lines below read through e and a text
    // that parsed after all would leave nothing to read.
    ASSERT_TRUE(e) << c.text;
    EXPECT_EQ(Printer::errorToString(e.get()), c.message) << c.text;
    EXPECT_EQ(e->pmin, c.pmin) << c.text;
    EXPECT_EQ(e->pmax, c.pmax) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Lexical, ParseErrors,
    testing::Values(ErrorCase{"a $ b", "hscript:1: Invalid character: '$' (36)", 2, 2},
                    ErrorCase{"x\n`", "hscript:2: Invalid character: '`' (96)", 2, 2},
                    ErrorCase{"a \\ b", "hscript:1: Invalid character: '\\' (92)", 2, 2},
                    ErrorCase{"é", "hscript:1: Invalid character: 'é' (233)", 0, 0},
                    ErrorCase{"1..5", "hscript:1: Invalid character: '.' (46)", 2, 2},
                    ErrorCase{"1e+3", "hscript:1: Invalid character: 'e' (101)", 1, 1},
                    ErrorCase{"1.5b", "hscript:1: Invalid character: 'b' (98)", 3, 3},
                    ErrorCase{"..x", "hscript:1: Invalid character: 'x' (120)", 2, 2},
                    ErrorCase{"@ x", "hscript:1: Invalid character: ' ' (32)", 1, 1},
                    ErrorCase{"#", "hscript:1: Invalid character: 'EOF' (0)", 1, 1},
                    ErrorCase{"\"\\q\"", "hscript:1: Invalid character: 'q' (113)", 2, 2},
                    ErrorCase{"\"\\u00G1\"", "hscript:1: Invalid character: 'G' (71)", 5, 5},
                    ErrorCase{"x;\n'open\nmore", "hscript:2: Unterminated string", 3, 3},
                    ErrorCase{"\"\\u00", "hscript:1: Unterminated string", 0, 0},
                    ErrorCase{"x;\n/* open\n\n", "hscript:2: Unterminated comment", 3, 3}));

INSTANTIATE_TEST_SUITE_P(
    Syntax, ParseErrors,
    testing::Values(ErrorCase{"a b", "hscript:1: Unexpected token: \"b\"", 2, 2},
                    ErrorCase{"}", "hscript:1: Unexpected token: \"}\"", 0, 0},
                    ErrorCase{";", "hscript:1: Unexpected token: \";\"", 0, 0},
                    ErrorCase{"f(a,)", "hscript:1: Unexpected token: \")\"", 4, 4},
                    ErrorCase{"a.(b)", "hscript:1: Unexpected token: \"(\"", 2, 2},
                    ErrorCase{"[1,,2]", "hscript:1: Unexpected token: \",\"", 3, 3},
                    ErrorCase{"(a.b) -> 1", "hscript:1: Unexpected token: \"->\"", 6, 7},
                    ErrorCase{"+1", "hscript:1: Unexpected token: \"+\"", 0, 0},
                    ErrorCase{"else x;", "hscript:1: Unexpected token: \"else\"", 0, 3},
                    ErrorCase{"inline var x", "hscript:1: Unexpected token: \"inline\"", 0, 5},
                    ErrorCase{"var v = 1 w = 2;", "hscript:1: Unexpected token: \"w\"", 10, 10},
                    ErrorCase{"do x++; while (x < 3);", "hscript:1: Unexpected token: \";\"", 6, 6},
                    ErrorCase{"{ return }", "hscript:1: Unexpected token: \"}\"", 9, 9},
                    ErrorCase{"for (k => v in m) 1;", "hscript:1: Unexpected token: \"=>\"", 7, 8},
                    ErrorCase{"new C;", "hscript:1: Unexpected token: \";\"", 5, 5},
                    ErrorCase{"try f() catch (e) g();", "hscript:1: Unexpected token: \")\"", 16, 16},
                    ErrorCase{"switch (x) { default: a; default: b; }", "hscript:1: Unexpected token: \"default\"", 25, 31},
                    ErrorCase{"switch (x) { case _: a; default: b; }", "hscript:1: Unexpected token: \"default\"", 24, 30},
                    ErrorCase{"import a.b as cool;",
                              "hscript:1: Import aliases must begin with an uppercase letter. -> a.b as cool", 19, 19},
                    ErrorCase{"import a.b as null;", "hscript:1: Unexpected token: \"as\"", 14, 17},
                    ErrorCase{"enum E { A(x)(y); }", "hscript:1: Cannot have multiple argument lists in one enum constructor", 13, 13},
                    ErrorCase{"enum E { A B; }", "hscript:1: Expected comma or semicolon", 11, 11},
                    ErrorCase{"enum E { A = 1; }", "hscript:1: Expected comma or semicolon", 11, 11},
                    ErrorCase{"typedef M = Map<String, Int>;", "hscript:1: Typedefs can't have parameters", 27, 27},
                    ErrorCase{"var f : (x : Int = 1) -> Void;", "hscript:1: Default values not allowed in function types", 19, 19},
                    ErrorCase{"#if (a == b) x #end", "hscript:1: Invalid preprocessor (Can't eval EBinop)", 15, 15},
                    ErrorCase{"#if (1) x #end", "hscript:1: Invalid preprocessor (Can't eval EConst)", 10, 10},
                    ErrorCase{"x;\n#if nope\ny;\n", "hscript:4: Invalid preprocessor (Unclosed)", 12, 12}));

// Builds the errors directly, so the wording is checked without a script that provokes each kind;
// some of these, such as an unknown variable, belong to running a script rather than parsing it.
TEST(ErrorText, EveryKindFormatsWithAndWithoutPosition) {
    struct Case {
        EnumRef kind;
        const char* message;
    };
    // Kinds that carry a value are built with make, and the two without one are taken with shared.
    // The last rows are the edges: an empty custom text gives an empty message, and a null name is
    // written as "null".
    const std::vector<Case> cases = {
        {ErrorDef::make(ErrorDef::EInvalidChar, rt::Value(35)), "Invalid character: '#' (35)"},
        {ErrorDef::make(ErrorDef::EUnexpected, rt::Value("}")), "Unexpected token: \"}\""},
        {ErrorDef::shared(ErrorDef::EUnterminatedString), "Unterminated string"},
        {ErrorDef::shared(ErrorDef::EUnterminatedComment), "Unterminated comment"},
        {ErrorDef::make(ErrorDef::EInvalidPreprocessor, rt::Value("Unclosed")), "Invalid preprocessor (Unclosed)"},
        {ErrorDef::make(ErrorDef::EUnknownVariable, rt::Value("foo")), "Unknown variable: foo"},
        {ErrorDef::make(ErrorDef::EInvalidIterator, rt::Value("it")), "Invalid iterator: it"},
        {ErrorDef::make(ErrorDef::EInvalidOp, rt::Value("<>")), "Invalid operator: <>"},
        {ErrorDef::make(ErrorDef::EInvalidAccess, rt::Value("f")), "Invalid access to field f"},
        {ErrorDef::make(ErrorDef::ECustom, rt::Value("")), ""},
        {ErrorDef::make(ErrorDef::EUnknownVariable, rt::Value()), "Unknown variable: null"},
    };
    for (const Case& c : cases) {
        auto e = rt::make<Error>(c.kind, 4, 9, "hscript", 3);
        // Passing false leaves off the "hscript:3: " prefix, which is otherwise put on. For the
        // empty custom text the prefixed form is the prefix alone.
        EXPECT_EQ(Printer::errorToString(e.get(), false), c.message);
        EXPECT_EQ(Printer::errorToString(e.get()), std::string("hscript:3: ") + c.message);
        EXPECT_EQ(e->toString(), std::string("hscript:3: ") + c.message);
        // The span is never part of the text.
        auto moved = rt::make<Error>(c.kind, 0, 0, "hscript", 3);
        // Same kind, origin and line with another span must read the same, so moving an error
        // within its line does not change what the user sees.
        EXPECT_EQ(Printer::errorToString(moved.get()), Printer::errorToString(e.get()));
    }
}

// The second argument of parseString becomes the start of the message, in place of the "hscript"
// seen in the tables. The text fails at its second x, because nothing joins the two names.
TEST(ErrorText, OriginComesFromTheParse) {
    rt::Ref<Error> e = errorOf([] { scriptParser()->parseString("x x", "mods/a.hx"); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->toString(), "mods/a.hx:1: Unexpected token: \"x\"");
}

TEST(ErrorText, NulCharacterEndsTheInput) {
    // The length 4 is needed: built from the literal alone, the string would stop at the NUL and
    // the test would parse just "a". With it the "$" is really in the input, and as that character
    // is an error when read, getting a plain identifier back proves that reading stopped at the
    // NUL.
    EXPECT_EQ(kindName(scriptParser()->parseString(std::string("a\0 $", 4)).get()), "EIdent");
}

}  // namespace
}  // namespace hscript_test
