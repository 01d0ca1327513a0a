/*
 * Checks that a text format's fields are optional, so that applying or comparing a format touches
 * only what was set. The first two tests use the C++ objects directly. The last goes through the
 * runtime's lookup by class name, where an unset field reads as null and an enum field takes a
 * name or a value.
 */
#include <gtest/gtest.h>

#include "platform/text/TextFieldAutoSize.h"
#include "platform/text/TextFormat.h"
#include "platform/text/TextStyle.h"
#include "runtime/ClassInfo.h"
#include "runtime/Enum.h"

using namespace platform;

TEST(TextFormatTest, UnsetFieldsInheritWhenApplied) {
    TextStyle style;
    style.font = "A";
    style.size = 20;
    // No font is given, so "A" survives apply(), while the size goes from 20 to 30.
    TextFormat f(std::nullopt, 30.0, 0xFF00FFu);
    f.bold = true;
    style.apply(f);
    EXPECT_EQ(style.font, "A");
    EXPECT_EQ(style.size, 30);
    EXPECT_EQ(style.color, 0xFF00FFu);
    EXPECT_TRUE(style.bold);
    EXPECT_FALSE(style.italic);
}

TEST(TextFormatTest, KeepCommonUnsetsFieldsThatDiffer) {
    TextStyle a, b;
    b.size = 40;
    b.align = TextFormatAlign::RIGHT;
    auto f = TextFormat::of(a);
    EXPECT_FALSE(f->font);  // the default font has no name of its own
    f->keepCommon(b);
    EXPECT_FALSE(f->size);
    EXPECT_FALSE(f->align);
    // Colour and bold agree in both styles and so stay set: bold holds false here, which an unset
    // optional would not equal.
    EXPECT_EQ(f->color, 0u);
    EXPECT_EQ(f->bold, false);
}

TEST(TextFormatTest, ByNameFieldsAreNullableAndAlignTakesNamesOrValues) {
    const rt::ClassInfo* cls = rt::ClassInfo::byName("openfl.text.TextFormat");
    ASSERT_NE(cls, nullptr);
    const rt::Value f = cls->construct(std::vector<rt::Value>{rt::Value("_sans"), rt::Value(14), rt::Value(0xFF0000)});
    EXPECT_EQ(rt::getProperty(f, "font").toString(), "_sans");
    EXPECT_EQ(rt::getProperty(f, "size").toInt(), 14);
    EXPECT_TRUE(rt::getProperty(f, "bold").isNull());
    EXPECT_TRUE(rt::getProperty(f, "align").isNull());

    rt::setProperty(f, "align", rt::Value("center"));
    const rt::EnumInfo* aligns = rt::EnumInfo::byName("openfl.text.TextFormatAlign");
    ASSERT_NE(aligns, nullptr);
    EXPECT_EQ(rt::getProperty(f, "align"), rt::Value(aligns->value(rt::Name("CENTER"))));
    rt::setProperty(f, "align", rt::Value(aligns->value(rt::Name("JUSTIFY"))));
    EXPECT_EQ(f.as<TextFormat>()->align, TextFormatAlign::JUSTIFY);
    // Null empties the optional again instead of storing a size of 0.
    rt::setProperty(f, "size", rt::Value());
    EXPECT_FALSE(f.as<TextFormat>()->size);

    ASSERT_NE(rt::EnumInfo::byName("openfl.text.TextFieldAutoSize"), nullptr);
    EXPECT_EQ(textFieldAutoSizeFromName("center"), TextFieldAutoSize::CENTER);
    EXPECT_EQ(textFieldAutoSizeFromName("middle"), std::nullopt);
}
