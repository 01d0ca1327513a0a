#include "TextFixture.h"

namespace {

using TextBorder = TextFixture;

constexpr uint32_t kWhite = 0xFFFFFF, kRed = 0xFF0000;
const char* const kBlock = "\xE2\x96\x88";

// A white block glyph on a field wide enough for borders on every side.
rt::Ref<OrbText> block() {
    auto text = rt::make<OrbText>(0, 0, 40, std::string(kBlock), 16);
    text->set_alignment("center");
    return text;
}

TEST_F(TextBorder, StylesAddBorderPixelsAroundTheGlyph) {
    struct Case {
        OrbTextBorderStyle style;
        double size;
        // Pixels beyond the glyph's box that must take the border colour, from its corners.
        int leftOut, topOut, rightOut, bottomOut;
    };
    const Case cases[] = {
        {OrbTextBorderStyle::OUTLINE, 2, 2, 2, 2, 2},
        {OrbTextBorderStyle::OUTLINE_FAST, 2, 2, 2, 2, 2},
        {OrbTextBorderStyle::SHADOW, 2, 0, 0, 2, 2},
        {OrbTextBorderStyle::OUTLINE, 1.5, 1, 1, 1, 1},
    };
    auto plain = block();
    const auto glyph = boxOf(bitmapOf(*plain), [](uint32_t p) { return opaqueRgb(p, kWhite); });
    ASSERT_FALSE(glyph.empty());
    for (const Case& c : cases) {
        auto text = block();
        text->setBorderStyle(c.style, 0xFF000000 | kRed, c.size);
        const platform::BitmapData& b = bitmapOf(*text);
        // The glyph itself is drawn over the border, unchanged.
        const auto white = boxOf(b, [](uint32_t p) { return opaqueRgb(p, kWhite); });
        EXPECT_EQ(white.left, glyph.left);
        EXPECT_EQ(white.top, glyph.top);
        EXPECT_EQ(white.right, glyph.right);
        EXPECT_EQ(white.bottom, glyph.bottom);
        const auto red = boxOf(b, [](uint32_t p) { return opaqueRgb(p, kRed); });
        // Copies reach past the glyph on the style's sides only (the top edge may cut them off).
        EXPECT_EQ(red.left < glyph.left, c.leftOut > 0) << int(c.style);
        EXPECT_EQ(red.right > glyph.right, c.rightOut > 0) << int(c.style);
        EXPECT_EQ(red.bottom > glyph.bottom, c.bottomOut > 0) << int(c.style);
        EXPECT_GE(red.left, glyph.left - c.leftOut - 1) << int(c.style);
        EXPECT_LE(red.right, glyph.right + c.rightOut + 1) << int(c.style);
    }
}

TEST_F(TextBorder, ShadowOffsetMovesTheText) {
    auto plain = block();
    const auto glyph = boxOf(bitmapOf(*plain), [](uint32_t p) { return opaqueRgb(p, kWhite); });
    auto text = block();
    text->setBorderStyle(OrbTextBorderStyle::SHADOW, 0xFF000000 | kRed, 1);
    text->shadowOffset->set(2, 0);
    const auto white = boxOf(bitmapOf(*text), [](uint32_t p) { return opaqueRgb(p, kWhite); });
    EXPECT_EQ(white.left, glyph.left - 1);
    EXPECT_EQ(white.top, glyph.top + 1);
}

TEST_F(TextBorder, TranslucentBorderIsFadedOnceAsAWhole) {
    struct Case {
        uint32_t alpha;
    };
    for (const Case c : {Case{0x00}, Case{0x80}}) {
        auto text = block();
        text->setBorderStyle(OrbTextBorderStyle::OUTLINE, c.alpha << 24 | kRed, 2);
        const platform::BitmapData& b = bitmapOf(*text);
        uint32_t most = 0;
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < b.width(); ++x) {
                const uint32_t p = b.getPixel32(x, y);
                if ((p & 0xFFFFFF) == kRed) most = std::max(most, p >> 24);
            }
        // Overlapping copies leave no darker spots: no border pixel is above the colour's alpha.
        EXPECT_LE(most, c.alpha + 1) << c.alpha;
        if (c.alpha) {
            EXPECT_GE(most, c.alpha - 1);
        }
    }
}

// Without a style nothing is drawn into the border layer, whatever its colour: a translucent one
// leaves the text as an opaque one does, on a new bitmap and on a rebuild at the same size.
TEST_F(TextBorder, TranslucentColourWithoutStyleLeavesTheText) {
    auto plain = block();
    plain->set_borderColor(0xFF000000 | kRed);
    auto faded = block();
    faded->set_borderColor(0x80000000 | kRed);
    for (const char* rebuild : {"new bitmap", "same size"}) {
        const platform::BitmapData& want = bitmapOf(*plain);
        const platform::BitmapData& got = bitmapOf(*faded);
        // The layer is made when read.
        ASSERT_TRUE(rt::getField(rt::Value(faded), "_borderPixels").as<platform::BitmapData>()) << rebuild;
        ASSERT_EQ(got.width(), want.width()) << rebuild;
        ASSERT_EQ(got.height(), want.height()) << rebuild;
        for (int y = 0; y < got.height(); ++y)
            for (int x = 0; x < got.width(); ++x)
                ASSERT_EQ(got.getPixel32(x, y), want.getPixel32(x, y)) << rebuild << " at " << x << "," << y;
        plain->_regen = faded->_regen = true;
    }
}

}  // namespace
