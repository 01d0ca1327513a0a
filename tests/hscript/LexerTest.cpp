/*
 * Pins down how the lexer splits script text, partly through tables that compare whole token lists
 * and partly by driving a Parser one token at a time. The direct tests call initParser, assign
 * input, then pull tokens; after each one, tokenMin, tokenMax and line describe the token just
 * read. Tokens are compared either as printed strings, such as TId(x), or as shared values for
 * those without arguments. The remaining tests cover giving tokens back, reading past the end,
 * skipping bad characters and line numbers across parses.
 */
#include "ScriptFixture.h"

namespace hscript_test {
namespace {

struct LexCase {
    const char* text;
    std::vector<std::string> tokens;
};

class LexerTokens : public testing::TestWithParam<LexCase> {};

// Whole lists are compared, so a missing or extra token fails as surely as a wrong one. The
// expected lists hold no end token.
TEST_P(LexerTokens, SplitsTextIntoTokens) { EXPECT_EQ(lex(GetParam().text), GetParam().tokens) << GetParam().text; }

INSTANTIATE_TEST_SUITE_P(
    Operators, LexerTokens,
    testing::Values(LexCase{"x==y", {"TId(x)", "TOp(==)", "TId(y)"}}, LexCase{"a=>b", {"TId(a)", "TOp(=>)", "TId(b)"}},
                    LexCase{"===", {"TOp(==)", "TOp(=)"}}, LexCase{"a?\?b", {"TId(a)", "TOp(\?\?)", "TId(b)"}},
                    LexCase{"a?\?=b", {"TId(a)", "TOp(\?\?=)", "TId(b)"}}, LexCase{"a?.b", {"TId(a)", "TQuestionDot", "TId(b)"}},
                    LexCase{"a ? b : c", {"TId(a)", "TQuestion", "TId(b)", "TDoubleDot", "TId(c)"}},
                    LexCase{"1+-2", {"TConst(CInt(1))", "TOp(+)", "TOp(-)", "TConst(CInt(2))"}},
                    LexCase{"a->b", {"TId(a)", "TOp(->)", "TId(b)"}}, LexCase{"x>>>=1", {"TId(x)", "TOp(>>>=)", "TConst(CInt(1))"}},
                    LexCase{"&&&", {"TOp(&&)", "TOp(&)"}}, LexCase{"!=<=>=", {"TOp(!=)", "TOp(<=)", "TOp(>=)"}},
                    LexCase{"x.y", {"TId(x)", "TDot", "TId(y)"}}, LexCase{"...", {"TOp(...)"}},
                    LexCase{"@:keep", {"TMeta(:keep)"}}, LexCase{"({[;,]})", {"TPOpen", "TBrOpen", "TBkOpen", "TSemicolon", "TComma", "TBkClose", "TBrClose", "TPClose"}}));

// Names and operators of the same length and the same first and last characters, met in turn:
// each is its own token.
INSTANTIATE_TEST_SUITE_P(
    AlikeTexts, LexerTokens,
    testing::Values(LexCase{"abc axc abc", {"TId(abc)", "TId(axc)", "TId(abc)"}},
                    LexCase{"a+=b a-=b a+=b", {"TId(a)", "TOp(+=)", "TId(b)", "TId(a)", "TOp(-=)", "TId(b)", "TId(a)", "TOp(+=)", "TId(b)"}}));

// Decimal text past 2147483647 becomes a CFloat, while hex keeps its 32 bits, so 0xFFFFFFFF is -1.
// Only a lowercase x marks hex. An exponent is read after "1.5" but not after a number that starts
// with a dot: ".5e3" ends at 0.5 and leaves the name e3. In "0...5" the dots go to the range
// operator, though "1." alone is a float.
INSTANTIATE_TEST_SUITE_P(
    Numbers, LexerTokens,
    testing::Values(LexCase{"0", {"TConst(CInt(0))"}}, LexCase{"2147483647", {"TConst(CInt(2147483647))"}},
                    LexCase{"2147483648", {"TConst(CFloat(2147483648))"}}, LexCase{"1.5", {"TConst(CFloat(1.5))"}},
                    LexCase{"1.", {"TConst(CFloat(1))"}}, LexCase{".25", {"TConst(CFloat(0.25))"}},
                    LexCase{".1234567891", {"TConst(CFloat(0.1234567891))"}}, LexCase{"1_000_000", {"TConst(CInt(1000000))"}},
                    LexCase{"1.2_5", {"TConst(CFloat(1.25))"}}, LexCase{"0x1F", {"TConst(CInt(31))"}},
                    LexCase{"0xFFFFFFFF", {"TConst(CInt(-1))"}}, LexCase{"0b101", {"TConst(CInt(5))"}},
                    LexCase{"0X1F", {"TConst(CInt(0))", "TId(X1F)"}}, LexCase{"2e3", {"TConst(CFloat(2000))"}},
                    LexCase{"0e5", {"TConst(CFloat(0))"}}, LexCase{"1.5e-1", {"TConst(CFloat(0.15))"}},
                    LexCase{"1.5e 3", {"TConst(CFloat(1500))"}}, LexCase{"1.5e3;", {"TConst(CFloat(1500))", "TSemicolon"}},
                    LexCase{"0...5", {"TConst(CInt(0))", "TOp(...)", "TConst(CInt(5))"}},
                    LexCase{"a.5", {"TId(a)", "TConst(CFloat(0.5))"}}, LexCase{".5e3", {"TConst(CFloat(0.5))", "TId(e3)"}},
                    // Numbers met again, and numbers a table of numbers met lately would hold in one place.
                    LexCase{"1 65 0x41 1 -1 63 0xFFFFFFFF", {"TConst(CInt(1))", "TConst(CInt(65))", "TConst(CInt(65))", "TConst(CInt(1))",
                                                              "TOp(-)", "TConst(CInt(1))", "TConst(CInt(63))", "TConst(CInt(-1))"}}));

INSTANTIATE_TEST_SUITE_P(
    StringsAndComments, LexerTokens,
    testing::Values(LexCase{R"("a\"b\\c")", {"TConst(CString(a\"b\\c))"}}, LexCase{R"('it\'s')", {"TConst(CString(it's))"}},
                    LexCase{R"("\n\r\t")", {"TConst(CString(\n\r\t))"}}, LexCase{R"("\u0041\/")", {"TConst(CString(A/))"}},
                    LexCase{"\"two\nlines\"", {"TConst(CString(two\nlines))"}}, LexCase{"\"é😀\"", {"TConst(CString(é😀))"}},
                    LexCase{"a // rest", {"TId(a)"}}, LexCase{"a /*/ b", {"TId(a)", "TId(b)"}},
                    LexCase{"a/**/b", {"TId(a)", "TId(b)"}}, LexCase{"a /* x\n*y */ b", {"TId(a)", "TId(b)"}},
                    LexCase{"// c\n// d\n/* e */x", {"TId(x)"}},
                    // Texts met again, spelled another way, alike and empty: each gives its own text.
                    LexCase{R"('ab' "ab" "it's" 'it\'s' 'ba' 'ab' '' "")",
                            {"TConst(CString(ab))", "TConst(CString(ab))", "TConst(CString(it's))", "TConst(CString(it's))",
                             "TConst(CString(ba))", "TConst(CString(ab))", "TConst(CString())", "TConst(CString())"}}));

TEST(Lexer, PositionsCountUtf16UnitsAndLinesCountLineFeeds) {
    auto p = rt::make<Parser>();
    p->initParser("hscript");
    // Both ends are inclusive. After the string at 0 to 4, x is at 6, CR at 7, LF at 8 and two
    // spaces at 9 and 10, which puts yy at 11 to 12.
    p->input = rt::String::make("\"é😀\" x\r\n  yy 12;");
    struct Expect {
        int32_t min, max, line;
    };
    // The string spans 4 units (quote, é, a surrogate pair, quote); CR is a space; LF counts.
    const std::vector<Expect> expected = {{0, 4, 1}, {6, 6, 1}, {11, 12, 2}, {14, 15, 2}, {16, 16, 2}};
    for (const Expect& e : expected) {
        p->token();
        EXPECT_EQ(p->tokenMin, e.min);
        EXPECT_EQ(p->tokenMax, e.max);
        EXPECT_EQ(p->line, e.line);
    }
}

// An ASCII text's characters are read where they lie; the same text with a comment of a non-ASCII
// character at its end is read through its UTF-16 units. Both give each token the same positions
// and line, whatever blanks lie between them.
TEST(Lexer, BlanksGiveAnAsciiTextThePositionsAndLinesOfAnyText) {
    struct Seen {
        std::string token;
        int32_t min, max, line;
        bool operator==(const Seen&) const = default;
    };
    // A new parser for each text keeps positions and lines from carrying over between the two runs
    // compared.
    const auto tokensOf = [](const std::string& text) {
        auto p = rt::make<Parser>();
        p->initParser("hscript");
        p->input = rt::String::make(text);
        std::vector<Seen> seen;
        // The end token is the shared value, so comparing with it stops the loop; its own
        // positions are not recorded.
        for (EnumRef t = p->token(); t != Token::shared(Token::TEof); t = p->token())
            seen.push_back({rt::Value(t).toString(), p->tokenMin, p->tokenMax, p->line});
        return seen;
    };
    for (const char* text : {"x", "  \t x  ", "a\r\n\n \t bb\n\n\n;", "\n\n", "a \n// note\n  \n b", "f( 1 ,\t2 )",
                             "/* a\n b */\n\t\tc", "x\r\r\r y", "\t\t\t\n\t\t\t\n z  \n"}) {
        // The added comment yields no token, so both lists must match in full; for "\n\n" both are
        // empty.
        EXPECT_EQ(tokensOf(text), tokensOf(std::string(text) + "//\u00e9")) << text;
    }
    // Fixed numbers guard against both readings being wrong alike. Two line feeds before bb take
    // the line from 1 to 3, and three more before the semicolon take it to 6.
    EXPECT_EQ(tokensOf("a\r\n\n \t bb\n\n\n;"),
              (std::vector<Seen>{{"TId(a)", 0, 0, 1}, {"TId(bb)", 7, 8, 3}, {"TSemicolon", 12, 12, 6}}));
}

TEST(Lexer, ManyConsecutiveCommentsAreOneLoop) {
    std::string text;
    // This makes 40,000 comments in a row; a lexer calling itself once per skipped comment would
    // nest that deep before reaching x.
    for (int i = 0; i < 20000; ++i) text += "// comment\n/* block */";
    EXPECT_EQ(lex(text + "x"), std::vector<std::string>{"TId(x)"});
}

TEST(Lexer, PushGivesTheTokenBackWithItsPositions) {
    auto p = rt::make<Parser>();
    p->initParser("hscript");
    p->input = rt::String::make("  x y");
    // A failed maybe has already read x and must give it back, so the next token() returns x with
    // both positions at 2.
    EXPECT_FALSE(p->maybe(Token::shared(Token::TSemicolon)));
    EnumRef t = p->token();
    EXPECT_EQ(rt::Value(t).toString(), "TId(x)");
    EXPECT_EQ(p->tokenMin, 2);
    EXPECT_EQ(p->tokenMax, 2);
    // Unlike ensure, ensureToken accepts a newly made token whose contents match.
    p->ensureToken(Token::make(Token::TId, rt::Value("y")));
    EXPECT_EQ(p->tokenMin, 4);
    // ensure compares by identity: a token with arguments never satisfies it.
    p->initParser("hscript");
    p->input = rt::String::make("x");
    EXPECT_TRUE(errorOf([&] { p->ensure(Token::make(Token::TId, rt::Value("x"))); }));
    // The failed ensure used up x, so the end is what comes next.
    p->ensure(Token::shared(Token::TEof));
}

TEST(Lexer, EofRepeatsAndIsTheSharedValue) {
    auto p = rt::make<Parser>();
    p->initParser("hscript");
    p->input = rt::String::make("");
    EXPECT_EQ(p->token(), Token::shared(Token::TEof));
    EXPECT_EQ(p->token(), Token::shared(Token::TEof));
}

// tokenString gives a token as script text, not in the TId(x) form: a string constant loses its
// quotes, a meta regains its @.
TEST(Lexer, TokenStrings) {
    const std::vector<std::pair<EnumRef, std::string>> cases = {
        {Token::make(Token::TConst, rt::Value(Const::make(Const::CString, rt::Value("ab")))), "ab"},
        {Token::make(Token::TConst, rt::Value(Const::make(Const::CFloat, rt::Value(2.5)))), "2.5"},
        {Token::shared(Token::TEof), "<eof>"},
        {Token::make(Token::TMeta, rt::Value(":x")), "@:x"},
        {Token::make(Token::TPrepro, rt::Value("end")), "#end"},
        {Token::shared(Token::TQuestionDot), "?."},
        {Token::shared(Token::TDoubleDot), ":"},
    };
    for (const auto& [token, text] : cases) EXPECT_EQ(Parser::tokenString(token), text);
}

// With resumeErrors set, $ is skipped without a throw and b follows a directly.
TEST(Lexer, ResumeErrorsDropsInvalidCharacters) {
    auto p = rt::make<Parser>();
    p->resumeErrors = true;
    p->initParser("hscript");
    p->input = rt::String::make("a $ b");
    EXPECT_EQ(rt::Value(p->token()).toString(), "TId(a)");
    EXPECT_EQ(rt::Value(p->token()).toString(), "TId(b)");
}

TEST(Lexer, LineNumbersContinueAcrossParses) {
    auto p = scriptParser();
    p->parseString("a;\n\nb;");
    EXPECT_EQ(p->line, 3);
    EXPECT_EQ(p->parseString("c")->line, 3);
}

}  // namespace
}  // namespace hscript_test
