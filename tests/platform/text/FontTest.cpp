#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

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

// A font told to read its file on first use keeps its name and, once used, has what a font that
// read the file at once under that name has. The file is read at the first use, not before.
TEST(FontTest, AFileReadOnFirstUseGivesWhatAReadAtOnceGives) {
    const std::string missing = "/nonexistent/font.ttf";
    for (const std::string& path : {kDejaVu + "DejaVuSans-Bold.ttf", kDejaVu + "DejaVuSerif-BoldItalic.ttf", missing}) {
        SCOPED_TRACE(path);
        auto now = rt::make<Font>();
        now->loadFile(path);
        now->fontName = "Named";
        auto later = rt::make<Font>("Named");
        later->loadFileOnUse(path);
        EXPECT_EQ(later->hasData(), now->hasData());
        EXPECT_EQ(later->fontName, "Named");
        EXPECT_EQ(later->fontStyle, now->fontStyle);
        EXPECT_EQ(later->fontType, now->fontType);
        EXPECT_EQ(later->ascent(20), now->ascent(20));
        EXPECT_EQ(later->synthesisesBold(true), now->synthesisesBold(true));
    }

    // Named before the file exists, the font reads it when first asked for its data.
    const std::filesystem::path copy =
        std::filesystem::temp_directory_path() / ("grooba-font-on-use-" + std::to_string(::getpid()) + ".ttf");
    std::filesystem::remove(copy);
    auto font = rt::make<Font>("On Use Bold");
    font->loadFileOnUse(copy.string());
    EXPECT_EQ(font->fontType, "device");
    std::filesystem::copy_file(kDejaVu + "DejaVuSans-Bold.ttf", copy);
    // Listed, a registered font shows the style and type of its data; text finds it by its name.
    Font::registerFont(font);
    bool listed = false;
    for (const auto& f : Font::enumerateFonts())
        if (f == font) listed = f->fontStyle == "bold" && f->fontType == "embedded";
    EXPECT_TRUE(listed);
    EXPECT_EQ(Font::resolve("On Use Bold"), font.get());
    EXPECT_EQ(font->fontName, "On Use Bold");
    std::filesystem::remove(copy);
    // The data stay with the font once read.
    EXPECT_GT(font->ascent(20), 10);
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

    // A script reading the style or type of a font whose data wait for first use finds those of
    // the data, from a file or from memory.
    const std::vector<uint8_t> bytes = readBytes(kDejaVu + "DejaVuSerif-BoldItalic.ttf");
    auto fromFile = rt::make<Font>("Later");
    fromFile->loadFileOnUse(kDejaVu + "DejaVuSerif-BoldItalic.ttf");
    auto fromMemory = rt::make<Font>("Later");
    fromMemory->loadResidentOnUse(bytes);
    for (const rt::Ref<Font>& later : {fromFile, fromMemory}) {
        EXPECT_EQ(rt::getProperty(rt::Value(later), "fontStyle").toString(), "boldItalic");
        EXPECT_EQ(rt::getField(rt::Value(later), "fontType").toString(), "embedded");
        EXPECT_EQ(later->fontName, "Later");
    }
}
