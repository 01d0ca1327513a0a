/*
 * Checks how formats attach to character ranges of a text: how markup turns into ranges, how
 * removal cuts them, how adding orders them, and how they colour the drawn bitmap. The first three
 * tests compare the list in `_formatRanges` without drawing anything, while the last two render
 * through `bitmapOf` and look for pixels of given colours. Ranges are half-open start and end
 * pairs counted in characters, with -1 as an open end.
 */
#include <string>
#include <vector>

#include "TextFixture.h"

namespace {

using TextFormats = TextFixture;

using Ranges = std::vector<std::pair<int32_t, int32_t>>;

// Flattens the ranges to plain pairs in stored order, so a comparison also fails when only the
// order differs. The formats are dropped and need a check of their own.
Ranges rangesOf(const OrbText& text) {
    Ranges out;
    for (const auto& r : text._formatRanges) out.emplace_back(r->start(), r->end());
    return out;
}

TEST_F(TextFormats, MarkupTable) {
    auto a = rt::make<OrbTextFormat>(0xFF0000u);
    auto b = rt::make<OrbTextFormat>(0x00FF00u);
    struct Case {
        std::string input;
        std::vector<std::pair<std::string, rt::Ref<OrbTextFormat>>> rules;
        std::string text;
        Ranges ranges;
    };
    // A marker opens a range at its first occurrence and closes it at the next, at positions
    // counted after all markers are stripped: "a*b*c" becomes "abc" with 1 to 2. An unpaired
    // marker stays open to -1. "<r>" and "</r>" are two independent rules here, not a tag pair, so
    // each pairs with its own next occurrence. A null format still strips its markers but adds no
    // range.
    const Case cases[] = {
        {"a*b*c", {{"*", a}}, "abc", {{1, 2}}},
        {"*a#b#c*", {{"*", a}, {"#", b}}, "abc", {{0, 3}, {1, 2}}},
        {"ab*cd", {{"*", a}}, "abcd", {{2, -1}}},
        {"<r>x</r>y<r>z</r>", {{"<r>", a}, {"</r>", b}}, "xyz", {{0, 2}, {1, 3}}},
        {"none here", {{"*", a}}, "none here", {}},
        {"x*y*", {{"*", nullptr}}, "xy", {}},
    };
    for (const Case& c : cases) {
        auto text = rt::make<OrbText>(0, 0, 0, std::string("old"));
        // This earlier range must be gone after each `applyMarkup`, even when no marker matches,
        // as in "none here".
        text->addFormat(a, 0, 1);
        std::vector<rt::Ref<OrbTextFormatMarkerPair>> rules;
        for (const auto& [marker, format] : c.rules) rules.push_back(rt::make<OrbTextFormatMarkerPair>(format, marker));
        text->applyMarkup(c.input, rules);
        EXPECT_EQ(text->get_text(), c.text) << c.input;
        EXPECT_EQ(rangesOf(*text), c.ranges) << c.input;
    }
    // No rules: nothing changes.
    auto text = rt::make<OrbText>(0, 0, 0, std::string("old"));
    text->addFormat(a, 0, 1);
    text->applyMarkup("a*b*", {});
    EXPECT_EQ(text->get_text(), "old");
    EXPECT_EQ(rangesOf(*text), (Ranges{{0, 1}}));
}

TEST_F(TextFormats, RemoveFormatCutsRanges) {
    struct Case {
        std::pair<int32_t, int32_t> range;
        std::optional<int32_t> start, end;
        Ranges left;
    };
    // Cutting 3 to 5 out of 0 to 10 leaves two pieces, and a range lying exactly on the cut
    // vanishes. Without a start the whole range goes, although an end of 5 is given.
    const Case cases[] = {
        {{0, 10}, 3, 5, {{0, 3}, {5, 10}}},
        {{3, 10}, 3, 5, {{5, 10}}},
        {{0, 4}, 3, 5, {{0, 3}}},
        {{3, 5}, 3, 5, {}},
        {{6, 9}, 3, 5, {{6, 9}}},
        {{0, 10}, std::nullopt, 5, {}},
    };
    for (const Case& c : cases) {
        auto text = rt::make<OrbText>(0, 0, 0, std::string("0123456789"));
        auto format = rt::make<OrbTextFormat>(0xFF0000u);
        auto other = rt::make<OrbTextFormat>(0x0000FFu);
        // Overlaps the 3 to 5 cut on purpose: removal must go by format, not by position alone.
        text->addFormat(other, 4, 6);
        text->addFormat(format, c.range.first, c.range.second);
        text->removeFormat(format, c.start, c.end);
        Ranges left;
        for (const auto& r : text->_formatRanges)
            if (r->format == format) left.emplace_back(r->start(), r->end());
        // Sorted so that the test does not depend on the order in which the remaining pieces are
        // stored.
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, c.left) << c.range.first << "," << c.range.second;
        EXPECT_EQ(text->_formatRanges.size(), c.left.size() + 1);  // the other format's range stays
    }
}

TEST_F(TextFormats, AddFormatKeepsStartOrder) {
    auto text = rt::make<OrbText>(0, 0, 0, std::string("hello world"));
    auto f = rt::make<OrbTextFormat>(0xFF0000u);
    auto g = rt::make<OrbTextFormat>(0x00FF00u);
    text->addFormat(f, 5, 8);
    text->addFormat(f, 2, 4);
    text->addFormat(f, 3, 4);
    text->addFormat(g, 3, 6);
    EXPECT_EQ(rangesOf(*text), (Ranges{{2, 4}, {3, 4}, {3, 6}, {5, 8}}));
    // The pairs alone cannot tell the formats apart; `g`, added last, sits behind the `f` range
    // that also starts at 3.
    EXPECT_EQ(text->_formatRanges[2]->format, g);
    EXPECT_TRUE(text->_regen);
}

// Three block glyphs; the middle one takes the range's colour, the others keep the text's.
TEST_F(TextFormats, RangesAreColouredOnTheBitmap) {
    // Nine bytes but three characters, so a range of 1 to 2 covers the middle glyph only if
    // positions count characters.
    const std::string blocks = "\xE2\x96\x88\xE2\x96\x88\xE2\x96\x88";
    struct Case {
        int32_t start, end;
        bool first, middle, last;  // which glyphs are red
    };
    // A start of -1 means the beginning and an end of -1 the end of the text. An end of 99 is cut
    // to the text, and a range wholly past it colours nothing.
    const Case cases[] = {
        {1, 2, false, true, false},
        {-1, -1, true, true, true},
        {-1, 2, true, true, false},
        {2, -1, false, false, true},
        {1, 99, false, true, true},
        {7, 9, false, false, false},
    };
    for (const Case& c : cases) {
        auto text = rt::make<OrbText>(0, 0, 0, blocks, 16);
        text->addFormat(rt::make<OrbTextFormat>(0xFF0000u), c.start, c.end);
        const platform::BitmapData& b = bitmapOf(*text);
        const auto all = boxOf(b, [](uint32_t p) { return p >> 24 == 0xFF; });
        ASSERT_FALSE(all.empty());
        // Integer division: a box 29 pixels wide gives thirds of 9, leaving the last two columns
        // unread.
        const int third = (all.right - all.left + 1) / 3;
        const bool want[] = {c.first, c.middle, c.last};
        for (int i = 0; i < 3; ++i) {
            bool red = false, white = false;
            for (int x = all.left + third * i; x < all.left + third * (i + 1); ++x)
                for (int y = all.top; y <= all.bottom; ++y) {
                    red = red || opaqueRgb(b.getPixel32(x, y), 0xFF0000);
                    white = white || opaqueRgb(b.getPixel32(x, y), 0xFFFFFF);
                }
            EXPECT_EQ(red, want[i]) << c.start << "," << c.end << " glyph " << i;
            // Checked together with red, so a glyph coloured only in part fails.
            EXPECT_EQ(white, !want[i]) << c.start << "," << c.end << " glyph " << i;
        }
    }
}

TEST_F(TextFormats, BorderOfARangeWithoutBorderColourIsBlack) {
    auto text = rt::make<OrbText>(0, 0, 40, std::string("\xE2\x96\x88"), 16);
    text->setBorderStyle(OrbTextBorderStyle::OUTLINE, 0xFF00FF00, 2);
    // Added without positions, the format covers the whole text, so none of the green outline set
    // above may remain.
    text->addFormat(rt::make<OrbTextFormat>(0xFF0000u));
    const platform::BitmapData& b = bitmapOf(*text);
    EXPECT_TRUE(boxOf(b, [](uint32_t p) { return opaqueRgb(p, 0x00FF00); }).empty());
    EXPECT_FALSE(boxOf(b, [](uint32_t p) { return opaqueRgb(p, 0x000000); }).empty());
    EXPECT_FALSE(boxOf(b, [](uint32_t p) { return opaqueRgb(p, 0xFF0000); }).empty());
}

}  // namespace
