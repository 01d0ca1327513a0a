/*
 * Checks that String measures and indexes text in UTF-16 units while holding UTF-8, so a character
 * beyond the basic plane counts as two. Plain ASCII text is searched in a test of its own.
 */
#include <gtest/gtest.h>

#include "runtime/String.h"

namespace rt {
namespace {

TEST(String, LengthsCountUtf16Units) {
    const struct {
        const char* text;
        int32_t length;
        bool ascii;
    } cases[] = {
        {"", 0, true}, {"abc", 3, true}, {"é", 1, false}, {"😀", 2, false}, {"a😀bé", 5, false},
    };
    for (const auto& c : cases) {
        auto s = String::make(c.text);
        EXPECT_EQ(s->length(), c.length) << c.text;
        EXPECT_EQ(s->isAscii(), c.ascii) << c.text;
        EXPECT_EQ(static_cast<int32_t>(s->toUtf16().size()), c.length) << c.text;
    }
}

TEST(String, PositionsAcrossSurrogatePairs) {
    // The units are a at 0, the emoji's two halves at 1 and 2, b at 3 and é at 4. In UTF-8 the
    // emoji takes four bytes, so b starts at byte 1 + 4 = 5.
    auto s = String::make("a😀bé");
    const int32_t codes[] = {'a', 0xD83D, 0xDE00, 'b', 0xE9};
    for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(s->charCodeAt(i), codes[i]) << i;
    EXPECT_EQ(s->charCodeAt(5), -1);
    EXPECT_EQ(s->charCodeAt(-1), -1);

    EXPECT_EQ(s->substr(1, 2)->utf8(), "😀");
    EXPECT_EQ(s->substr(3)->utf8(), "bé");
    EXPECT_EQ(s->substr(4, 10)->utf8(), "é");
    EXPECT_EQ(s->indexOf("b"), 3);
    EXPECT_EQ(s->indexOf("é", 4), 4);
    EXPECT_EQ(s->indexOf("a", 1), -1);
    EXPECT_EQ(s->lastIndexOf("b"), 3);
    EXPECT_EQ(s->byteOffset(3), 5u);

    // Cutting a pair in two keeps each half as one unit, and the halves join again.
    auto high = s->substr(0, 2);
    auto low = s->substr(2, 2);
    EXPECT_EQ(high->length(), 2);
    EXPECT_EQ(high->charCodeAt(1), 0xD83D);
    EXPECT_EQ(low->charCodeAt(0), 0xDE00);
    auto joined = String::fromUtf16(high->toUtf16() + low->toUtf16());
    EXPECT_EQ(joined->utf8(), "a😀b");
}

TEST(String, AsciiSearch) {
    auto s = String::make("abcabc");
    EXPECT_EQ(s->indexOf("bc"), 1);
    EXPECT_EQ(s->indexOf("bc", 2), 4);
    EXPECT_EQ(s->lastIndexOf("bc"), 4);
    // The second argument is the last place a match may start, so the one at 4 is passed over.
    EXPECT_EQ(s->lastIndexOf("bc", 3), 1);
    EXPECT_EQ(s->indexOf("x"), -1);
    // A negative start counts from the end: 6 - 3 = 3.
    EXPECT_EQ(s->substr(-3, 2)->utf8(), "ab");
}

}  // namespace
}  // namespace rt
