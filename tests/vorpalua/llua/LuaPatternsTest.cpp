/*
 * Checks the game's Lua pattern functions against LuaJIT's own by running the same call in two Lua
 * states and comparing what comes back, errors included. SetUp prepares both states alike; a fixed
 * table of cases and a stream of generated ones then go through expectSame. The last test uses the
 * game's state alone, with calls that must be stopped by the time budget or by the limit on
 * pattern depth, and so compares with written-out errors instead.
 */
#include <gtest/gtest.h>

#include <lua.hpp>

#include <random>
#include <string>
#include <vector>

#include "../../BudgetClock.h"
#include "../../PatternCallResult.h"
#include "runtime/ScriptBudget.h"
#include "vorpalua/llua/LuaState.h"

namespace {


// A state with LuaJIT's own string library, and a game state with the pattern functions
// replaced; a call runs in both on the same subject S and pattern P.
class LuaPatternsTest : public ::testing::Test {
protected:
    // Both states exist before the first assertion, so TearDown has two states to close even when
    // the prelude fails to load. A failed assertion here also keeps the test body from running.
    void SetUp() override {
        theirs = luaL_newstate();
        // The rows need only these three libraries: base for pcall, error, select and
        // setmetatable, string for the functions compared, and table for table.concat. Each opener
        // is pushed and called as Lua calls a C function, and asking for 0 results keeps the stack
        // empty.
        for (const lua_CFunction open : {luaopen_base, luaopen_string, luaopen_table}) {
            lua_pushcfunction(theirs, open);
            lua_call(theirs, 0, 0);
        }
        ours = llua::LuaState::open();
        for (lua_State* l : {theirs, ours}) ASSERT_EQ(luaL_dostring(l, kPatternPrelude), 0);
    }
    // Each state is closed by the counterpart of what opened it: lua_close for the plain one,
    // LuaState::close for the game's.
    void TearDown() override {
        lua_close(theirs);
        llua::LuaState::close(ours);
    }

    // The call is Lua source that uses S and P. The game's result comes first, so the second value
    // in a failure message is the one to match.
    void expectSame(const std::string& call, const std::string& subject, const std::string& pattern) {
        EXPECT_EQ(patternCallResult(ours, call, subject, pattern), patternCallResult(theirs, call, subject, pattern))
            << call << " with S = '" << subject << "', P = '" << pattern << "'";
    }

    // The reference state, whose string functions stay LuaJIT's own.
    lua_State* theirs = nullptr;
    lua_State* ours = nullptr;
};

// `unit` repeated `times` times.
std::string repeated(const std::string& unit, int times) {
    // Appending whole std::string values keeps zero bytes, and a count of zero gives an empty
    // string.
    std::string text;
    for (int i = 0; i < times; ++i) text += unit;
    return text;
}

// No row states its expected value: it passes when both states agree, whether on a result or on an
// error. A new row therefore needs only a call, a subject and a pattern, but it must end quickly
// in LuaJIT too, since nothing here limits that state.
TEST_F(LuaPatternsTest, GiveWhatLuaJITGives) {
    // Built with an explicit length, because a string made from the bare literal would end at the
    // zero byte and be empty.
    const std::string nul("\0", 1);
    // Many rows sit at an edge. 32 groups are the most Lua allows and 33 are too many. 'x[' finds
    // nothing in 'abc' but is an error on 'xbc', since the open set is noticed only once an x has
    // matched. Replacing '%w*' by '-' in 'abc' gives '--' and a count of 2, as the empty match at
    // the end counts after the word. Starts and limits such as 2^31, -2.5 and 2.7 are there
    // because turning a Lua number into an integer must agree as well.
    const struct {
        const char* call;
        // These are std::string and not char pointers, so that zero bytes within them reach Lua.
        std::string subject, pattern;
    } cases[] = {
        // Classes, sets, escapes and anchors.
        {"string.find(S, P)", "Hello, World 42!", "%u%l+"},
        {"string.find(S, P)", "a1 b2\tc3\n", "%a%d%s"},
        {"string.find(S, P)", "x = {a, b}; -- done", "%p+"},
        {"string.find(S, P)", "tab\there\127", "%c"},
        {"string.find(S, P)", "0x1F and 0xZZ", "0x%x%x"},
        {"string.find(S, P)", "  word  ", "%S+"},
        {"string.find(S, P)", "a b", "%G"},
        {"string.find(S, P)", "ab" + nul + "cd", "%z"},
        {"string.find(S, P)", "ab" + nul + "cd", "%Z+$"},
        {"string.find(S, P)", "abc]", "[]]"},
        {"string.find(S, P)", "abc]", "[^]]+"},
        {"string.find(S, P)", "a-c", "[a-]+"},
        {"string.find(S, P)", "q-z", "[%a-]+"},
        {"string.find(S, P)", "mixed CASE 123", "[A-Z]+"},
        {"string.find(S, P)", "50% off", "%d+%%"},
        {"string.find(S, P)", "x.y", "%.%w"},
        {"string.find(S, P)", "^caret", "^^c"},
        {"string.find(S, P)", "end$", "d$"},
        {"string.find(S, P)", "end$", "d%$"},
        {"string.find(S, P)", "a$b", "a$b"},
        {"string.find(S, P)", "hello", "^ell"},
        // find's start and plain search.
        {"string.find(S, P, 3)", "abcabc", "b"},
        {"string.find(S, P, -2)", "abcabc", "b."},
        {"string.find(S, P, -100)", "abcabc", "a"},
        {"string.find(S, P, 10)", "abc", ""},
        {"string.find(S, P, 2^31)", "abcabc", "b."},
        {"string.find(S, P, 2^32 + 5)", "abcabc", "c"},
        {"string.find(S, P, -2.5)", "abcabc", "c"},
        {"string.find(S, P, '2')", "abcabc", "a"},
        {"string.find(S, P, 1, true)", "a.b(c)", ".b("},
        {"string.find(S, P, 2, 1)", "a%a%", "%a"},
        {"string.find(S, P, 1, true)", "aaab", "aab"},
        {"string.find(S, P, 1, true)", "abc", "abcd"},
        {"string.find(S, P, -1, true)", "abcabc", "c"},
        {"string.find(S, P, 5, true)", "abcabc", ""},
        {"string.find(S, P)", "a)b)", "b)"},
        {"string.find(S, P)", "xa" + nul + "b", "a" + nul + "b"},
        {"string.find(S, P)", "xabc", "a" + nul + "."},
        {"string.find(S, P)", "abc", ""},
        {"string.find(S, P)", "", ""},
        {"string.match(S, P, 4)", "abc", ""},
        {"string.match(S, P, 10)", "abc", "b"},
        // Quantifiers and backtracking.
        {"string.match(S, P)", "aaab", "a*b"},
        {"string.match(S, P)", "<a><b>", "<.->"},
        {"string.match(S, P)", "<a><b>", "<.*>"},
        {"string.match(S, P)", "color colour", "colou?r"},
        {"string.match(S, P)", "  trim me  ", "^%s*(.-)%s*$"},
        {"string.match(S, P)", "key = value", "(%w+)%s*=%s*(%w+)"},
        {"string.match(S, P)", "aaa", "a-$"},
        {"string.match(S, P)", "abab", "(ab)+"},
        // Captures, position captures and back-references.
        {"string.match(S, P)", "hello world", "()ll()"},
        {"string.match(S, P)", "say \"hi\" 'there'", "([\"'])(.-)%1"},
        {"string.match(S, P)", "abcabc", "((a)(b)c)%1"},
        {"string.match(S, P)", "aa", "()a%1"},
        {"string.find(S, P)", "THE (quick) fox", "%((%a+)%)"},
        {"string.match(S, P)", std::string(40, 'x'), repeated("(", 32) + repeated(")", 32)},
        // Balances and frontiers.
        {"string.match(S, P)", "f(a(b)c) d", "%b()"},
        {"string.match(S, P)", "f(a(b c", "%b()"},
        {"string.match(S, P)", "xaax", "%bxx"},
        {"string.gsub(S, P, '[%0]')", "THE (quick) fox", "%f[%a]%a+"},
        {"string.gsub(S, P, '.')", "the end", "%f[%z]"},
        {"string.find(S, P)", "ab", "%f[a]*"},
        // gmatch: empty matches, '^' as a character, captures.
        {"gathered(S, P)", "one two  three", "%a+"},
        {"gathered(S, P)", "abc", "%w*"},
        {"gathered(S, P)", "abc", ""},
        {"gathered(S, P)", "^a^b", "^."},
        {"gathered(S, P)", "k1=v1, k2=v2", "(%w+)=(%w+)"},
        {"gathered(S, P)", "abc", "()"},
        // gsub: strings with %0-%9 and %%, tables, functions, limits, anchors, empty matches.
        {"string.gsub(S, P, '%2-%1')", "hello world", "(%w+) (%w+)"},
        {"string.gsub(S, P, '<%0>')", "abc", "%w"},
        {"string.gsub(S, P, '%1')", "abc", "%w"},
        {"string.gsub(S, P, '100%%')", "a b", "%a"},
        {"string.gsub(S, P, '%x')", "ab", "%a"},
        {"string.gsub(S, P, 'x%')", "ab", "%a"},
        {"string.gsub(S, P, 7)", "a b", "%a"},
        {"string.gsub(S, P, '%1')", "abc", "(%w)()"},
        {"string.gsub(S, P, '%2')", "abc", "%w"},
        {"string.gsub(S, P, '-')", "abc", "%w*"},
        {"string.gsub(S, P, '-')", "abc", ""},
        {"string.gsub(S, P, '-')", "abc", "^"},
        {"string.gsub(S, P, '-')", "aaa", "^a"},
        {"string.gsub(S, P, '-', 2)", "abc", "%w"},
        {"string.gsub(S, P, '-', -1)", "abc", "%w"},
        {"string.gsub(S, P, '-', 2.7)", "abc", "%w"},
        {"string.gsub(S, P, '-', 2^32 + 1)", "abc", "%w"},
        {"string.gsub(S, P, '-', 2^31)", "abc", "%w"},
        {"string.gsub(S, P, {a = 'A', b = false, c = 3.5})", "abcd", "%w"},
        {"string.gsub(S, P, {x = 1})", "x=1, y=2", "(%w+)=%w+"},
        {"string.gsub(S, P, {a = {}})", "abc", "%w"},
        {"string.gsub(S, P, setmetatable({}, {__index = function(_, k) return k:upper() end}))", "abc", "%w"},
        {"string.gsub(S, P, function(a, b) return b .. a end)", "hello world", "(%w)(%w*)"},
        {"string.gsub(S, P, function(...) return select('#', ...) end)", "abc", "%w"},
        {"string.gsub(S, P, function(p) return p end)", "abc", "()%w"},
        {"string.gsub(S, P, function() return true end)", "abc", "%w"},
        {"string.gsub(S, P, function() error('inner') end)", "abc", "%w"},
        {"string.gsub(S, P, 'x')", "abc", "(a"},
        {"string.gsub(S, P, '%1')", "abc", "(a"},
        {"string.gsub(S, P, '%0')", "abc", "(a"},
        // Malformed patterns, invalid captures and too complex ones: the same errors.
        {"string.find(S, P)", "abc", "%"},
        {"string.find(S, P)", "abc", "[a"},
        {"string.find(S, P)", "abc", "[%"},
        {"string.find(S, P)", "abc", "[]"},
        {"string.find(S, P)", "abc", "[^]"},
        {"string.find(S, P)", "abc", "x["},
        {"string.find(S, P)", "xbc", "x["},
        {"string.find(S, P)", "abc", "%b"},
        {"string.find(S, P)", "abc", "%ba"},
        {"string.find(S, P)", "abc", "%f"},
        {"string.find(S, P)", "abc", "%fa"},
        {"string.find(S, P)", "abc", "(a"},
        {"string.match(S, P)", "abc", "a)"},
        {"string.gsub(S, P, '')", "abc", ")"},
        {"string.find(S, P)", "abc", "%1"},
        {"string.find(S, P)", "abc", "%0"},
        {"string.find(S, P)", "abc", "(a%1)"},
        {"string.find(S, P)", "abc", repeated("(", 33) + repeated(")", 33)},
        {"string.find(S, P)", "abc", "[" + nul + "]"},
        {"gathered(S, P)", "abc", "("},
        {"string.find(S, P)", std::string(300, 'a'), repeated("a?", 199)},
        {"string.find(S, P)", std::string(300, 'a'), repeated("a?", 200)},
        {"string.find(S, P)", "bbb", repeated("a*", 200)},
        {"string.find(S, P)", "bbb", repeated("b?", 200)},
        {"string.match(S, P)", std::string(1000, 'a'), repeated("a?", 100000)},
        // Arguments.
        {"string.find()", "", ""},
        {"string.find(S)", "", ""},
        {"string.find(S, {})", "", ""},
        {"string.find(12345, 3)", "", ""},
        {"string.match(S, P, 'x')", "a", "a"},
        {"string.gsub(S, P)", "a", "a"},
        {"string.gsub(S, P, true)", "a", "a"},
        {"string.gsub(S, P, 'x', 'y')", "a", "a"},
        {"string.gmatch(S)", "a", "a"},
        {"S:find(P)", "a.b", "%."},
        {"S:gsub(P, '%%')", "a.b", "%."},
        {"pcall(string.find, S, P)", "abc", "[a"},
    };
    // A row that differs does not stop the loop, so one run shows all the rows that disagree.
    for (const auto& row : cases) expectSame(row.call, row.subject, row.pattern);
}

// Random subjects and patterns (often malformed) through every function, from a fixed seed.
TEST_F(LuaPatternsTest, GiveWhatLuaJITGivesOnGeneratedPatterns) {
    // The standard fixes the sequence of mt19937 for a given seed, and a plain remainder is used
    // where a library's distribution could differ, so the cases are the same on every platform.
    // Adding a draw, changing the order of draws or resizing a list changes the cases that follow.
    std::mt19937 random(64);
    // The list must not be empty, as its size is the divisor.
    const auto pick = [&](const std::vector<std::string>& from) { return from[random() % from.size()]; };
    // Holds the characters that patterns treat specially, so that escaped ones find something to
    // match, along with a zero byte and a byte above 127, which a signed char would make negative.
    const std::vector<std::string> subjectPieces = {"a", "b", "ab", "(", ")", "%", " ", "1", "x", "[", "]", "-", ".",
                                                    "^", "$", std::string("\0", 1), "\xe9"};
    // Each of these matches one character, so a quantifier may follow it.
    const std::vector<std::string> items = {"a", "b", ".", "%a", "%d", "%s", "%w", "%p", "%A", "%z", "%(", "%%", "%x",
                                            "[ab]", "[^a]", "[a-c]", "[%a-]", "[]a]", "[^%s]", "x", "1", "-", " "};
    // Groups, back-references, balances and frontiers, along with unfinished pieces that take
    // their meaning from what comes next: '%' followed by 'a' reads as the class '%a', and '['
    // opens a set that runs to a later ']' or is an error.
    const std::vector<std::string> specials = {"(", ")", "()", "%1", "%2", "%b()", "%bab", "%f[a]", "%f[%s]", "[",
                                               "%", "$", "^", std::string("\0", 1), "]", "(.-)", "(%a+)"};
    const std::vector<std::string> quantifiers = {"*", "+", "-", "?"};
    // Some replacements are meant to fail at times: '%1%2' is an error on a match with fewer than
    // two captures, and 'x%' ends in a lone percent sign.
    const std::vector<std::string> calls = {
        "string.find(S, P)", "string.find(S, P, 3)", "string.find(S, P, -4)", "string.find(S, P, 1, true)",
        "string.match(S, P)", "string.match(S, P, 2)", "gathered(S, P)", "string.gsub(S, P, '<%0>')",
        "string.gsub(S, P, '%1%2')", "string.gsub(S, P, 'x%', 2)", "string.gsub(S, P, {a = 'A', b = false})",
        "string.gsub(S, P, function(...) return table.concat({...}, ',') end)"};
    for (int n = 0; n < 20000; ++n) {
        std::string subject, pattern;
        // Draws the count once, from 0 to 11 pieces, so empty subjects come up too.
        for (int i = random() % 12; i > 0; --i) subject += pick(subjectPieces);
        if (random() % 4 == 0) pattern += "^";
        // At most four quantified items, so that LuaJIT's own unbounded backtracking stays short.
        int quantified = 0;
        // From 0 to 6 pieces, about a quarter of them specials. With none, the pattern is empty or
        // only anchors.
        for (int i = random() % 7; i > 0; --i) {
            pattern += random() % 4 == 0 ? pick(specials) : pick(items);
            if (quantified < 4 && random() % 3 == 0) {
                // This can also land after a special: in '(*' the star has no item before it and
                // is read as a plain character.
                pattern += pick(quantifiers);
                ++quantified;
            }
        }
        // Ends the pattern as an anchor, unless a lone '%' stands before it and makes it a literal
        // dollar sign.
        if (random() % 5 == 0) pattern += "$";
        expectSame(pick(calls), subject, pattern);
        // One difference is enough; going on could print thousands of messages with the same
        // cause.
        if (HasFailure()) break;
    }
}

// A pattern that backtracks for ages ends with the budget's error at the script's line, in each
// of the four functions, as do long patterns and wide sets, whose every item costs its length; a
// pattern too deep ends with LuaJIT's error for it.
TEST_F(LuaPatternsTest, NoPatternCallOutlastsTheBudgetOrTheNativeStack) {
    // The costs come from the sizes. With 30 letters and 30 'a*' before a 'b' that never comes,
    // the ways to share out the letters from the first start alone number about 1.2e17. The long
    // pattern compares up to 1e5 letters from each of 1e5 starts, about 5e9 steps, and its final
    // '.' keeps it from being a plain search. The wide set is read past 1e5 letters for each of
    // 1e5 subject characters, about 1e10 steps.
    const struct {
        const char* call;
        const char* error;
    } rows[] = {
        {"string.find(backtracking, b)", "Script call took too long (more than 5 s)"},
        {"string.match(backtracking, b)", "Script call took too long (more than 5 s)"},
        {"(function() for _ in string.gmatch(backtracking, b) do end end)()", "Script call took too long (more than 5 s)"},
        {"string.gsub(backtracking, b, '')", "Script call took too long (more than 5 s)"},
        {"string.find(long, long .. 'b.')", "Script call took too long (more than 5 s)"},
        {"string.find(long, '[' .. string.rep('b', 1e5) .. 'a]*c')", "Script call took too long (more than 5 s)"},
        {"string.find(string.rep('a', 1e5), deep)", "pattern too complex"},
        {"string.match(string.rep('a', 1e5), deep)", "pattern too complex"},
        {"(function() for _ in string.gmatch(string.rep('a', 1e5), deep) do end end)()", "pattern too complex"},
        {"string.gsub(string.rep('a', 1e5), deep, '')", "pattern too complex"},
    };
    // Held in a named variable so that it lives until the test ends and covers every row.
    const BudgetClock clock(250);
    for (const auto& row : rows) {
        const std::string chunk = "backtracking, b = string.rep('a', 30), string.rep('a*', 30) .. 'b'\n"
                                  "deep, long = string.rep('a?', 100000), string.rep('a', 1e5)\n"
                                  "function run()\n  " + std::string(row.call) + "\nend";
        // The leading '=' makes Lua use the rest of the chunk's name as it is in messages, hence
        // 'patterns:4:'. The chunk runs only if it loaded, and running it just builds the strings
        // and defines run, so the costly call is left for later.
        ASSERT_EQ(luaL_loadbuffer(ours, chunk.data(), chunk.size(), "=patterns") || lua_pcall(ours, 0, 0, 0), 0);
        lua_getglobal(ours, "run");
        // Goes through the game's own call function and not lua_pcall; on failure it returns a
        // nonzero status and leaves the message on top of the stack.
        const int status = llua::LuaState::call(ours, 0, 0, "run");
        // Copied before the stack is cleared, as Lua's pointer is good only while the value stays
        // there. Clearing it gives the next row an empty stack.
        const std::string error = lua_tostring(ours, -1);
        lua_settop(ours, 0);
        EXPECT_NE(status, 0) << row.call;
        // Compared whole and not searched for a part, so a wrong line number or extra text fails
        // as well.
        EXPECT_EQ(error, std::string("patterns:4: ") + row.error)
            << row.call;
    }
}

}  // namespace
