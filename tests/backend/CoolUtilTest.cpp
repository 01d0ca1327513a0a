/*
 * Checks the CoolUtil helpers for numbers, text, colours, files, save paths, text borders and
 * links against fixed expected results. Tests that need files or logged lines run on the
 * ContentTree fixture, which supplies write and traces. Where a test swaps a global hook, it keeps
 * the old one and puts it back before it ends, since the hook is shared by the whole test program.
 */
#include <cmath>

#include "ContentTree.h"
#include "backend/CoolUtil.h"
#include "orb/OrbG.h"
#include "orb/OrbSprite.h"
#include "orb/util/OrbSave.h"
#include "orb/util/OrbSharedObject.h"

namespace {

using CoolUtilTest = ContentTree;
using Lines = std::vector<std::string>;

TEST(CoolUtil, Numbers) {
    // Quantizing rounds value times steps to the nearest whole: 0.375 * 4 = 1.5 goes to 2, and 2 /
    // 4 is 0.5. floorDecimal rounds downwards, not towards zero, so -1.231 at two places gives
    // -1.24.
    const struct {
        double got, expected;
    } cases[] = {
        {CoolUtil::quantize(0.26, 4), 0.25},
        {CoolUtil::quantize(0.375, 4), 0.5},
        {CoolUtil::floorDecimal(1.2399, 2), 1.23},
        {CoolUtil::floorDecimal(-1.231, 2), -1.24},
        {CoolUtil::floorDecimal(2.7, 0), 2},
        {CoolUtil::floorDecimal(-2.5, -1), -3},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(c.got, c.expected);
    EXPECT_TRUE(std::isnan(CoolUtil::quantize(0.3, 0)));
    EXPECT_EQ(CoolUtil::numberArray(3), (std::vector<int32_t>{0, 1, 2}));
    // The upper bound comes first and is left out, the lower bound second, so equal bounds give an
    // empty list.
    EXPECT_EQ(CoolUtil::numberArray(5, 2), (std::vector<int32_t>{2, 3, 4}));
    EXPECT_TRUE(CoolUtil::numberArray(2, 2).empty());
}

TEST(CoolUtil, Text) {
    const std::pair<const char*, const char*> capitals[] = {{"hELLO", "Hello"}, {"", ""}, {"1ABC", "1abc"}};
    for (const auto& [text, expected] : capitals) EXPECT_EQ(CoolUtil::capitalize(text), expected);

    // Blanks around the whole text go first, so a closing line break adds no entry, while an empty
    // line in the middle stays. Blank text still gives one empty entry rather than none.
    const std::pair<const char*, Lines> lists[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {" \t\n ", {""}},
        {"", {""}},
        {"a\n\n  b  \n", {"a", "", "b"}},
    };
    for (const auto& [text, expected] : lists) EXPECT_EQ(CoolUtil::listFromString(text), expected) << text;
}

TEST(CoolUtil, Colours) {
    // The alpha digits of 0x8000FF00 are not kept: each expected colour is opaque. Text that is no
    // colour, or one broken up by line breaks, falls back to white.
    const std::pair<const char*, uint32_t> cases[] = {
        {"0x8000FF00", 0xFF00FF00},
        {"#FF0000", 0xFFFF0000},
        {"FF0000", 0xFFFF0000},
        {" 0000FF\n", 0xFF0000FF},
        {"FF\n00\n00", 0xFFFFFFFF},
        {"not a colour", 0xFFFFFFFF},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(static_cast<uint32_t>(CoolUtil::colorFromString(text)), expected) << text;
}

TEST(CoolUtil, DominantColour) {
    auto sprite = rt::make<OrbSprite>();
    sprite->makeGraphic(4, 2, 0x00000000, true);
    EXPECT_EQ(static_cast<uint32_t>(CoolUtil::dominantColor(sprite)), 0xFF000000u);

    // Of the eight pixels two become red, three faint green, and three stay black. Red has to win
    // with 2 against 3 and 3, so neither the faint pixels nor the black ones may count.
    sprite->makeGraphic(4, 2, 0xFF000000, true);
    auto& pixels = *sprite->graphic->bitmap;
    pixels.setPixel32(0, 0, 0x80FF0000);
    pixels.setPixel32(0, 1, 0xFFFF0000);
    pixels.setPixel32(1, 0, 0x0C00FF00);  // below the alpha threshold
    pixels.setPixel32(1, 1, 0x0C00FF00);
    pixels.setPixel32(2, 0, 0x0C00FF00);
    sprite->dirty = true;
    EXPECT_EQ(static_cast<uint32_t>(CoolUtil::dominantColor(sprite)), 0xFFFF0000u);
}

TEST_F(CoolUtilTest, TextFiles) {
    write("data/list.txt", "  one \r\ntwo\n");
    write("data/empty.txt", "");
    EXPECT_EQ(CoolUtil::coolTextFile("data/list.txt"), (Lines{"one", "two"}));
    // An empty file gives one empty entry, but a missing file gives an empty list, so the two can
    // be told apart.
    EXPECT_EQ(CoolUtil::coolTextFile("data/empty.txt"), (Lines{""}));
    EXPECT_TRUE(CoolUtil::coolTextFile("data/missing.txt").empty());
    EXPECT_TRUE(CoolUtil::coolTextFile("../data/list.txt").empty());
    EXPECT_TRUE(CoolUtil::coolTextFile("/etc/hostname").empty());
}

TEST(CoolUtil, SavePathUsesTheApplicationMeta) {
    auto saved = OrbSharedObject::metaEntry;
    OrbSharedObject::metaEntry = [](const std::string& key) -> std::string {
        return key == "company" ? "Team" : "My Game?";
    };
    EXPECT_EQ(CoolUtil::getSavePath(), "Team/" + OrbSave::validate("My Game?"));
    OrbSharedObject::metaEntry = saved;
}

}  // namespace

namespace {

TEST(CoolUtilBorderTest, BorderStylesByName) {
    auto text = rt::make<OrbText>();
    const std::pair<const char*, OrbTextBorderStyle> cases[] = {
        {" Outline ", OrbTextBorderStyle::OUTLINE}, {"SHADOW", OrbTextBorderStyle::SHADOW},
        {"outline_fast", OrbTextBorderStyle::OUTLINE_FAST}, {"OutlineFast", OrbTextBorderStyle::OUTLINE_FAST},
        {"", OrbTextBorderStyle::NONE}, {"glow", OrbTextBorderStyle::NONE},
    };
    for (const auto& [name, style] : cases) {
        // One text object serves the whole table, so the empty name also has to clear the
        // OUTLINE_FAST left by the row before it.
        CoolUtil::setTextBorderFromString(text, name);
        EXPECT_EQ(text->borderStyle, style) << name;
    }
}

}  // namespace

namespace {

TEST_F(CoolUtilTest, OnlyWebPagesMailLinksAndExistingFoldersAreOpened) {
    std::vector<std::string> opened;
    const auto previous = OrbG::urlOpener;
    OrbG::urlOpener = [&](const std::string& url, const std::string&) { opened.push_back(url); };
    for (const char* site : {"example.com/page", "http://a.b", "HTTPS://c.d", "file:///etc/passwd", "javascript:alert(1)",
                             "smb://host/share", "mailto:team@example.com"})
        CoolUtil::browserLoad(site);
    OrbG::urlOpener = previous;
    EXPECT_EQ(opened, (Lines{"https://example.com/page", "http://a.b", "HTTPS://c.d", "mailto:team@example.com"}));
    EXPECT_NE(std::find(traces.begin(), traces.end(), "Not a web address: file:///etc/passwd"), traces.end());

    CoolUtil::openFolder("no/such/folder");
    write("plain.txt");
    CoolUtil::openFolder("plain.txt");
    EXPECT_EQ(std::count_if(traces.begin(), traces.end(), [](const std::string& t) { return t.starts_with("Folder not found: "); }), 2);
}

}  // namespace
