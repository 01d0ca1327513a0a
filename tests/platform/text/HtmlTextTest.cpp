/*
 * Sets HTML markup on a text field and checks the plain text and formats that come out of it.
 * Formats are read by start and end index into that resulting text, tags not counted and the end
 * excluded, so the expected string fixes the indices used.
 */
#include <gtest/gtest.h>

#include "platform/text/TextField.h"

using namespace platform;

TEST(HtmlTextTest, TagsBecomeFormatRanges) {
    auto tf = rt::make<TextField>();
    tf->setHtmlText("<font color='#FF0000' size=\"30\" face=\"DejaVu Sans\">Hi</font> <b>there<i>!</i></b><br>"
                    "<u>x</u>");
    EXPECT_EQ(tf->text(), "Hi there!\nx");
    auto hi = tf->getTextFormat(0, 2);
    EXPECT_EQ(hi->color, 0xFF0000u);
    EXPECT_EQ(hi->size, 30.0);
    EXPECT_EQ(hi->font, "DejaVu Sans");
    EXPECT_EQ(hi->bold, false);
    EXPECT_EQ(tf->getTextFormat(2, 3)->color, 0x000000u);  // back to the default after </font>
    // "there" is 3 to 8; the "!" at 8 is left out because it is italic too, and a range of mixed
    // values reports none.
    EXPECT_EQ(tf->getTextFormat(3, 8)->bold, true);
    EXPECT_EQ(tf->getTextFormat(3, 8)->italic, false);
    EXPECT_EQ(tf->getTextFormat(8, 9)->italic, true);
    EXPECT_EQ(tf->getTextFormat(10, 11)->underline, true);
    EXPECT_EQ(tf->numLines(), 2);
}

TEST(HtmlTextTest, ParagraphsEntitiesAndUnknownTags) {
    auto tf = rt::make<TextField>();
    tf->setHtmlText("<p align=\"center\">a&lt;b&amp;c&#65;&#x42;</p><p></p><P ALIGN='right'><span>d</span></p>"
                    "</b>&bogus; x");
    // The empty paragraph leaves the second line break, which puts "d" at 9; the unknown entity
    // stays as typed from 11.
    EXPECT_EQ(tf->text(), "a<b&cAB\n\nd\n&bogus; x");
    EXPECT_EQ(tf->getTextFormat(0, 3)->align, TextFormatAlign::CENTER);
    EXPECT_EQ(tf->getTextFormat(9, 10)->align, TextFormatAlign::RIGHT);
    EXPECT_EQ(tf->getTextFormat(11, 12)->align, TextFormatAlign::LEFT);
}

TEST(HtmlTextTest, WrittenMarkupReadsBackTheSame) {
    auto tf = rt::make<TextField>();
    tf->setHtmlText("<p align=\"right\"><font size=\"18\" color=\"#00FF00\">one <b>&amp; two</b></font></p><p>"
                    "<u>three &lt;3</u></p>");
    auto copy = rt::make<TextField>();
    copy->setHtmlText(tf->htmlText());
    EXPECT_EQ(copy->text(), tf->text());
    // Compares markup written from the copy with markup written from the first field, not with the
    // input string.
    EXPECT_EQ(copy->htmlText(), tf->htmlText());
    EXPECT_EQ(copy->getTextFormat(4, 9)->bold, true);
    EXPECT_EQ(copy->getTextFormat(0, 4)->color, 0x00FF00u);
    EXPECT_EQ(copy->getTextFormat(0, 1)->align, TextFormatAlign::RIGHT);
    EXPECT_EQ(copy->getTextFormat(10, 11)->underline, true);
}
