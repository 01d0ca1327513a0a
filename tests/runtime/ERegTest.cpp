/*
 * Matches, splits and replaces with regular expressions, on objects built in C++ and on one
 * reached by its class name. A successful match leaves its groups and positions on the object, and
 * matched, matchedLeft, matchedRight and matchedPos read them from there, so match has to run
 * first.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ErrorOf.h"
#include "runtime/ClassInfo.h"
#include "runtime/EReg.h"
#include "runtime/Error.h"

namespace rt::test {
namespace {

TEST(EReg, MatchGroupsAndPositions) {
    EReg r("(\\w+)@(x)?(\\w+)", "");
    ASSERT_TRUE(r.match("mail: é bob@home now"));
    EXPECT_EQ(r.matched(1), Value("bob"));
    // Group 2 is optional and takes no part in this match, which reads as null, not as an empty
    // string.
    EXPECT_TRUE(r.matched(2).isNull());
    EXPECT_EQ(r.matched(3), Value("home"));
    EXPECT_EQ(r.matchedLeft(), "mail: é ");
    EXPECT_EQ(r.matchedRight(), " now");
    // The eight units before the match are "mail: é "; counted in UTF-8 bytes, é would take two
    // and give 9.
    EXPECT_EQ(getField(r.matchedPos(), "pos"), Value(8));  // code units: é is one
    EXPECT_EQ(getField(r.matchedPos(), "len"), Value(8));
    EXPECT_EQ(errorOf([&] { r.matched(4); }), "EReg::matched");
    EXPECT_FALSE(r.match("nothing here"));

    EXPECT_TRUE(EReg("ABC", "i").match("xabc"));
    EXPECT_NE(errorOf([] { EReg("(", ""); }), "");
}

// A group number a script gives, anywhere in the Int range, is a group or the error: the index
// arithmetic on it wraps as a script's Int does.
TEST(EReg, GroupNumbersOverTheWholeIntRange) {
    const Value r = ClassInfo::byName("EReg")->construct(std::vector<Value>{Value("(a)(b)?"), Value("")});
    ASSERT_TRUE(callMethod(r, "match", std::vector<Value>{Value("ab")}).toBool());
    EXPECT_EQ(callMethod(r, "matched", std::vector<Value>{Value(2)}), Value("b"));
    // Doubled in 32 bits, INT32_MIN wraps to 0, so a range check made only after such arithmetic
    // could take it for group 0.
    for (const int32_t n : {3, -1, INT32_MAX, INT32_MAX / 2 + 1, INT32_MIN, INT32_MIN / 2})
        EXPECT_EQ(errorOf([&] { callMethod(r, "matched", std::vector<Value>{Value(n)}); }), "EReg::matched") << n;
}

TEST(EReg, SplitAndReplaceOnceOrEverywhere) {
    const struct {
        const char* pattern;
        const char* options;
        const char* subject;
        std::vector<std::string> pieces;
        const char* replaced;  // with "<$1>"
    } cases[] = {
        {"(,)", "g", "a,b,,c", {"a", "b", "", "c"}, "a<,>b<,><,>c"},
        {"(,)", "", "a,b,c", {"a", "b,c"}, "a<,>b,c"},
        {"(z)", "g", "abc", {"abc"}, "abc"},
        {"([ :]+)", "g", ": a", {"", "a"}, "<: >a"},
    };
    for (const auto& c : cases) {
        // Both calls share one object, so replace has to start at the beginning of the subject
        // whatever split left.
        EReg r(c.pattern, c.options);
        EXPECT_EQ(r.split(c.subject), c.pieces) << c.pattern << " " << c.subject;
        EXPECT_EQ(r.replace(c.subject, "<$1>"), c.replaced) << c.pattern << " " << c.subject;
    }
    EXPECT_EQ(EReg("b", "g").replace("abc", "$$"), "a$c");
}

}  // namespace
}  // namespace rt::test
