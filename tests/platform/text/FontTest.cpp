#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/text/Font.h"
#include "runtime/ClassInfo.h"

using namespace platform;

namespace {

const std::string kDejaVu = "/usr/share/fonts/truetype/dejavu/";

std::vector<uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(FontTest, NamesAndStyleComeFromTheFontData) {
    struct Case {
        const char* file;
        const char* name;
        const char* style;
    };
    for (const Case& c : {Case{"DejaVuSans.ttf", "DejaVu Sans", "regular"},
                          Case{"DejaVuSans-Bold.ttf", "DejaVu Sans Bold", "bold"},
                          Case{"DejaVuSerif-BoldItalic.ttf", "DejaVu Serif Bold Italic", "boldItalic"}}) {
        auto font = Font::fromFile(kDejaVu + c.file);
        ASSERT_TRUE(font) << c.file;
        EXPECT_EQ(font->fontName, c.name);
        EXPECT_EQ(font->fontStyle, c.style);
        EXPECT_EQ(font->fontType, "embedded");
    }
}

TEST(FontTest, BytesLoadLikeTheFileAndBadDataGivesNull) {
    auto font = Font::fromBytes(readBytes(kDejaVu + "DejaVuSansMono.ttf"));
    ASSERT_TRUE(font);
    EXPECT_EQ(font->fontName, "DejaVu Sans Mono");
    EXPECT_GT(font->ascent(20), 10);
    EXPECT_FALSE(Font::fromBytes({1, 2, 3, 4}));
    EXPECT_FALSE(Font::fromBytes({}));
    EXPECT_FALSE(Font::fromFile("/nonexistent/font.ttf"));
}

TEST(FontTest, RegistryFindsByExactNameAndFallsBackToTheSystemFont) {
    auto serif = Font::fromFile(kDejaVu + "DejaVuSerif.ttf");
    ASSERT_TRUE(serif);
    Font::registerFont(serif);
    EXPECT_EQ(Font::fromName("DejaVu Serif"), serif.get());
    EXPECT_EQ(Font::fromName("dejavu serif"), nullptr);
    EXPECT_EQ(Font::fromName("DejaVu"), nullptr);
    EXPECT_EQ(Font::resolve("DejaVu Serif"), serif.get());

    Font* fallback = Font::resolve("No Such Font");
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback, Font::systemDefault());
    EXPECT_EQ(fallback->fontName, "DejaVu Sans");

    // A registered name without data does not hide the fallback.
    Font::registerFont(rt::make<Font>("Empty Face"));
    EXPECT_EQ(Font::resolve("Empty Face"), Font::systemDefault());

    // A second font of the same name replaces the first; the list keeps one entry per name.
    auto again = Font::fromFile(kDejaVu + "DejaVuSerif.ttf");
    Font::registerFont(again);
    EXPECT_EQ(Font::fromName("DejaVu Serif"), again.get());
    int named = 0;
    for (const auto& f : Font::enumerateFonts()) named += f->fontName == "DejaVu Serif";
    EXPECT_EQ(named, 1);
}

TEST(FontTest, ReachableByName) {
    const rt::ClassInfo* cls = rt::ClassInfo::byName("openfl.text.Font");
    ASSERT_NE(cls, nullptr);
    const rt::Value font = cls->construct(std::vector<rt::Value>{rt::Value("Named")});
    EXPECT_EQ(rt::getProperty(font, "fontName").toString(), "Named");
    EXPECT_EQ(rt::getProperty(font, "fontType").toString(), "device");
    rt::Value list = rt::callMethod(rt::Value(cls), "enumerateFonts", {});
    EXPECT_EQ(list.kind(), rt::ValueKind::Array);
}
