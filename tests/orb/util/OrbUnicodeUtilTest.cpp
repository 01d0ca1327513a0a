/*
 * Checks that lengths, character reads and substrings count whole code points of UTF-8 text, not
 * bytes or UTF-16 units, and that a buffer extended by one code point holds its UTF-8 form.
 */
#include <gtest/gtest.h>

#include "orb/util/OrbUnicodeUtil.h"
#include "orb/util/UnicodeBuffer.h"

namespace {

const std::string kFace = "\xF0\x9F\x98\x80";  // U+1F600, two UTF-16 units

TEST(OrbUnicodeUtil, CountsCodePoints) {
    EXPECT_EQ(OrbUnicodeUtil::uLength(kFace), 1);
    EXPECT_EQ(OrbUnicodeUtil::uLength("h\xC3\xA9llo"), 5);
    EXPECT_EQ(OrbUnicodeUtil::uCharCodeAt(kFace, 0).toInt(), 0x1F600);
    EXPECT_TRUE(OrbUnicodeUtil::uCharCodeAt(kFace, 1).isNull());
    EXPECT_TRUE(OrbUnicodeUtil::uCharCodeAt(kFace, -1).isNull());
}

TEST(OrbUnicodeUtil, Substrings) {
    const std::string text = "ab" + kFace + "cd";
    struct Case {
        int32_t start, count;
        std::string want;
    };
    // The text has five code points. A negative start counts from the end but stops at the front,
    // so -9 begins at 0; a negative count is taken off the end, so 0,-3 leaves 5 - 3 = 2.
    // INT32_MAX would overflow a plain start + count.
    for (const Case& c : {Case{-2, 2, "cd"}, Case{1, 2, "b" + kFace}, Case{2, 0, ""}, Case{2, 10, kFace + "cd"},
                          Case{5, 1, ""}, Case{0, -3, "ab"}, Case{-9, 1, "a"},
                          Case{2, INT32_MAX, kFace + "cd"}})
        EXPECT_EQ(OrbUnicodeUtil::uSub(text, c.start, c.count), c.want) << c.start << "," << c.count;
}

TEST(OrbUnicodeUtil, EqualityAndBuffers) {
    EXPECT_TRUE(OrbUnicodeUtil::uEquals(rt::Value(), rt::Value()));
    EXPECT_FALSE(OrbUnicodeUtil::uEquals(rt::Value(), ""));
    EXPECT_TRUE(OrbUnicodeUtil::uEquals(kFace, kFace));
    EXPECT_EQ(UnicodeBuffer::addChar(UnicodeBuffer::_new(rt::Value()), 65), "A");
    EXPECT_EQ(UnicodeBuffer::addChar("", 0x1F600), kFace);
    // A lone surrogate has no UTF-8 form, so U+FFFD is written in its place.
    EXPECT_EQ(UnicodeBuffer::addChar("", 0xD800), "\xEF\xBF\xBD");
    EXPECT_EQ(UnicodeBuffer::addChar("", 0xE9), "\xC3\xA9");
}

}  // namespace
