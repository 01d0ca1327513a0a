#include <gtest/gtest.h>

#include <string>

#include "platform/text/TextField.h"
#include "runtime/ClassInfo.h"

using namespace platform;

namespace {

rt::Ref<TextField> field(const std::string& text, double width = 400) {
    auto tf = rt::make<TextField>();
    tf->setWidth(width);
    auto format = rt::make<TextFormat>(std::nullopt, 20.0);
    tf->setDefaultTextFormat(format);
    tf->setText(text);
    return tf;
}

}  // namespace

TEST(TextFieldTest, TextWidthGrowsWithTheText) {
    double previous = 0;
    for (const char* text : {"", "a", "ab", "abc", "abc def"}) {
        auto tf = field(text);
        EXPECT_GT(tf->textWidth(), previous - (previous == 0 ? 1 : 0)) << text;
        EXPECT_EQ(tf->numLines(), 1);
        previous = tf->textWidth();
    }
    EXPECT_EQ(field("")->textWidth(), 0);
    EXPECT_GT(field("")->textHeight(), 0);  // an empty line still has the font's height
}

TEST(TextFieldTest, TextComparesAndRoundTripsWhateverItsCharacters) {
    // ASCII takes the direct path, the rest the conversion; a longer text after a shorter one and
    // back reuses the room.
    const char* texts[] = {"", "0:12.34 / 5:00.00\nSection: 7", "caf\xc3\xa9 \xe2\x99\xaa", "\xf0\x9f\x8e\xb5 two", "a"};
    auto tf = field("");
    for (const char* text : texts) {
        tf->setText(text);
        EXPECT_EQ(tf->text(), text);
        EXPECT_TRUE(tf->hasText(text)) << text;
        EXPECT_FALSE(tf->hasText(std::string(text) + "x")) << text;
        EXPECT_EQ(tf->hasText(""), std::string(text).empty()) << text;
    }
    EXPECT_EQ(tf->length(), 1);
}

TEST(TextFieldTest, WordWrapBreaksAtSpacesWithinTheWidth) {
    auto tf = field("one two three four five six", 90);
    tf->setWordWrap(true);
    ASSERT_GT(tf->numLines(), 2);
    std::string joined;
    for (int32_t i = 0; i < tf->numLines(); ++i) {
        joined += tf->getLineText(i);
        EXPECT_LE(tf->getLineMetrics(i)->width, 90 - 4) << i;
        if (i + 1 < tf->numLines()) {
            EXPECT_EQ(tf->getLineText(i).back(), ' ') << i;
        }
    }
    EXPECT_EQ(joined, "one two three four five six");
    EXPECT_EQ(tf->getLineText(99), "");
    EXPECT_FALSE(tf->getLineMetrics(-1));

    // Without word wrap the same text stays on one line; a word longer than the width breaks inside.
    tf->setWordWrap(false);
    EXPECT_EQ(tf->numLines(), 1);
    auto word = field("abcdefghijklmnopqrstuvwxyz", 60);
    word->setWordWrap(true);
    EXPECT_GT(word->numLines(), 2);
    EXPECT_EQ(word->getLineText(0).size() + word->getLineText(1).size() < 26, true);
}

TEST(TextFieldTest, ExplicitLineBreaks) {
    auto tf = field("a\nb\r\nc\rd\n");
    ASSERT_EQ(tf->numLines(), 5);
    EXPECT_EQ(tf->getLineText(1), "b");
    EXPECT_EQ(tf->getLineText(3), "d");
    EXPECT_EQ(tf->getLineText(4), "");
    EXPECT_GT(tf->getLineMetrics(1)->height, 0);
}

TEST(TextFieldTest, AlignmentMovesTheLine) {
    auto tf = field("abc", 200);
    const double w = tf->textWidth();
    struct Case {
        TextFormatAlign align;
        double x;
    };
    for (const Case& c : {Case{TextFormatAlign::LEFT, 2}, Case{TextFormatAlign::CENTER, 2 + (196 - w) / 2},
                          Case{TextFormatAlign::RIGHT, 2 + 196 - w}}) {
        auto format = rt::make<TextFormat>();
        format->align = c.align;
        tf->setTextFormat(format);
        EXPECT_NEAR(tf->getLineMetrics(0)->x, c.x, 0.01) << int(c.align);
    }
    // Margins and the first line's indent narrow the room; justify fills wrapped lines.
    auto format = rt::make<TextFormat>();
    format->align = TextFormatAlign::LEFT;
    format->leftMargin = 10.0;
    format->indent = 5.0;
    tf->setTextFormat(format);
    EXPECT_NEAR(tf->getLineMetrics(0)->x, 17, 0.01);
    auto justified = field("aa bb cc dd ee ff gg hh", 80);
    justified->setWordWrap(true);
    format->align = TextFormatAlign::JUSTIFY;
    format->leftMargin = 0.0, format->indent = 0.0;
    justified->setTextFormat(format);
    ASSERT_GT(justified->numLines(), 1);
    EXPECT_NEAR(justified->getLineMetrics(0)->width, 76, 0.01);
    EXPECT_LT(justified->getLineMetrics(justified->numLines() - 1)->width, 76);
}

TEST(TextFieldTest, LeadingAddsToTheHeight) {
    auto plain = field("a\nb");
    auto spaced = field("a\nb");
    auto format = rt::make<TextFormat>();
    format->leading = 10.0;
    spaced->setTextFormat(format);
    EXPECT_NEAR(spaced->getLineMetrics(0)->height - plain->getLineMetrics(0)->height, 10, 1e-9);
    EXPECT_NEAR(spaced->textHeight() - plain->textHeight(), 10, 1e-9);  // the last line's leading is not counted
}

TEST(TextFieldTest, FormatRangesSplitMergeAndReadBack) {
    auto tf = field("hello world");
    auto bold = rt::make<TextFormat>();
    bold->bold = true;
    bold->color = 0xFF0000u;
    tf->setTextFormat(bold, 6, 11);
    EXPECT_EQ(tf->getTextFormat(6, 11)->bold, true);
    EXPECT_EQ(tf->getTextFormat(6, 11)->color, 0xFF0000u);
    EXPECT_EQ(tf->getTextFormat(0, 5)->bold, false);
    EXPECT_FALSE(tf->getTextFormat()->bold);  // mixed over the whole text
    EXPECT_EQ(tf->getTextFormat()->size, 20.0);
    EXPECT_EQ(tf->getTextFormat(6)->bold, true);  // one character

    const double before = tf->textWidth();
    tf->setTextFormat(rt::make<TextFormat>(std::nullopt, 40.0), 0, 1);
    EXPECT_GT(tf->textWidth(), before);

    // Out-of-range indices are clamped; new text takes the default format again.
    tf->setTextFormat(bold, 8, 500);
    tf->setText("plain");
    EXPECT_EQ(tf->getTextFormat()->bold, false);
    tf->setTextColor(0x00FF00);
    EXPECT_EQ(tf->getTextFormat()->color, 0x00FF00u);
    EXPECT_EQ(tf->defaultTextFormat()->color, 0x00FF00u);
}

TEST(TextFieldTest, AutoSizeFitsTheBoxKeepingItsAnchor) {
    struct Case {
        TextFieldAutoSize mode;
        double anchor;  // where the left edge ends for a box starting at x 100, 400 wide
    };
    for (const Case& c : {Case{TextFieldAutoSize::LEFT, 0}, Case{TextFieldAutoSize::CENTER, 0.5},
                          Case{TextFieldAutoSize::RIGHT, 1}}) {
        auto tf = field("fit me", 400);
        tf->x = 100;
        tf->setAutoSize(c.mode);
        const double w = tf->textWidth() + 4;
        EXPECT_NEAR(tf->fieldWidth(), w, 1e-9);
        EXPECT_NEAR(tf->fieldHeight(), tf->textHeight() + 4, 1e-9);
        EXPECT_NEAR(tf->x, 100 + (400 - w) * c.anchor, 1e-9);
        EXPECT_NEAR(tf->width(), w, 1e-9);
    }
    // With word wrap only the height follows the text.
    auto wrapped = field("one two three four five six", 90);
    wrapped->setWordWrap(true);
    wrapped->setAutoSize(TextFieldAutoSize::LEFT);
    EXPECT_EQ(wrapped->fieldWidth(), 90);
    EXPECT_NEAR(wrapped->fieldHeight(), wrapped->textHeight() + 4, 1e-9);
}

TEST(TextFieldTest, TheBoxIsCurrentOnItsFirstRead) {
    auto tf = field("short", 400);
    tf->setAutoSize(TextFieldAutoSize::LEFT);
    const double shortWidth = tf->fieldWidth();
    tf->setText("a much longer line of text");
    const double width = tf->fieldWidth(), height = tf->fieldHeight();  // read before any other query
    EXPECT_GT(width, shortWidth);
    EXPECT_NEAR(width, tf->textWidth() + 4, 1e-9);
    EXPECT_NEAR(height, tf->textHeight() + 4, 1e-9);
}

TEST(TextFieldTest, ScrollStaysWithinTheLinesThatFit) {
    auto tf = field("1\n2\n3\n4\n5");
    const double line = tf->getLineMetrics(0)->height;
    tf->setHeight(2 * line + 4);
    EXPECT_EQ(tf->maxScrollV(), 4);
    tf->setScrollV(10);
    EXPECT_EQ(tf->scrollV(), 4);
    tf->setScrollV(-3);
    EXPECT_EQ(tf->scrollV(), 1);
    tf->setHeight(1000);
    EXPECT_EQ(tf->maxScrollV(), 1);
}

TEST(TextFieldTest, CaretPositionsAndSideScrollFollowTheCaret) {
    auto tf = field("abc def ghi jkl mno", 60);
    // Each position stands right of the one before, spaces included; past the end counts as the end.
    for (int32_t i = 1; i <= tf->length(); ++i) EXPECT_GT(tf->caretX(i), tf->caretX(i - 1)) << i;
    EXPECT_EQ(tf->caretX(0), 2);
    EXPECT_EQ(tf->caretX(99), tf->caretX(tf->length()));
    EXPECT_GT(tf->maxScrollH(), 0);

    // The caret at the end scrolls the text left until it shows inside the box; a caret already
    // shown keeps the scroll, one left of the box brings it to the left edge, and back at the
    // start the scroll returns to 0. A shorter text scrolls no further than it can.
    tf->setSelection(tf->length(), tf->length());
    EXPECT_EQ(tf->scrollH(), tf->maxScrollH());
    EXPECT_LE(tf->caretX(tf->length()) - tf->scrollH(), 60 - 2);
    tf->setSelection(tf->length() - 1, tf->length() - 1);
    EXPECT_EQ(tf->scrollH(), tf->maxScrollH());
    tf->setSelection(3, 3);
    EXPECT_GE(tf->caretX(3) - tf->scrollH(), 2);
    EXPECT_LT(tf->caretX(3) - tf->scrollH(), 3);
    tf->setSelection(0, 0);
    EXPECT_EQ(tf->scrollH(), 0);
    tf->setScrollH(1000);
    EXPECT_EQ(tf->scrollH(), tf->maxScrollH());
    tf->setText("a");
    EXPECT_EQ(tf->maxScrollH(), 0);
    EXPECT_EQ(tf->scrollH(), 0);
}

TEST(TextFieldTest, ReachableByNameWithBoxSizeAndEnumNames) {
    const rt::ClassInfo* cls = rt::ClassInfo::byName("openfl.text.TextField");
    ASSERT_NE(cls, nullptr);
    const rt::Value tf = cls->construct({});
    rt::setProperty(tf, "scaleX", rt::Value(2.0));
    rt::setProperty(tf, "width", rt::Value(150.0));
    EXPECT_EQ(tf.as<TextField>()->fieldWidth(), 150);  // sizes the box, does not rescale
    EXPECT_EQ(rt::getProperty(tf, "width").toFloat(), 300);
    rt::setProperty(tf, "text", rt::Value("FPS: "));
    EXPECT_EQ(rt::getProperty(tf, "text").toString(), "FPS: ");
    rt::setProperty(tf, "autoSize", rt::Value("left"));
    EXPECT_EQ(tf.as<TextField>()->autoSize(), TextFieldAutoSize::LEFT);
    EXPECT_EQ(rt::getProperty(tf, "numLines").toInt(), 1);
    const rt::Value metrics = rt::callMethod(tf, "getLineMetrics", std::vector<rt::Value>{rt::Value(0)});
    EXPECT_GT(rt::getProperty(metrics, "ascent").toFloat(), 0);
}
