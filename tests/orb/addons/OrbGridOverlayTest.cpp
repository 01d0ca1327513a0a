/*
 * Tests two-colour grid pictures in three forms: a bare bitmap, a sprite made from one, and a grid
 * laid over the pixels a sprite already has. Bitmaps are reduced to rows of letters, one letter
 * per cell, so the expected patterns can be read as small drawings. The sprite cases compare
 * single pixels instead, and one of them changes the global screen size for a moment because it
 * leaves the grid's size to the defaults.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orb/OrbG.h"
#include "orb/addons/display/OrbGridOverlay.h"
#include "runtime/ClassInfo.h"

namespace {

constexpr uint32_t A = 0xFF112233, B = 0xFF445566;

// The colours of a bitmap sampled at the centre of each 10 × 10 cell (or of what is left of one),
// row by row: "A", "B" or "?".
std::vector<std::string> cells(const platform::BitmapData& bitmap) {
    std::vector<std::string> rows;
    for (int y = 0; y < bitmap.height(); y += 10) {
        std::string row;
        for (int x = 0; x < bitmap.width(); x += 10) {
            // The clamp keeps the sample inside a cut-off cell: at width 25 the third cell starts
            // at 20, and 20 + 5 would be past the last column, so 24 is read.
            const uint32_t c = bitmap.getPixel32(std::min(x + 5, bitmap.width() - 1), std::min(y + 5, bitmap.height() - 1));
            row += c == A ? 'A' : c == B ? 'B' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(OrbGridOverlay, CheckerboardsAndStripes) {
    struct Case {
        int width, height;
        bool alternate;
        uint32_t color2;
        std::vector<std::string> rows;
    };
    // With equal colours every cell reads as A, because A is compared first. The 25 × 35 case ends
    // in half cells both ways, and the pattern runs on into them.
    const Case cases[] = {
        {30, 20, true, B, {"ABA", "BAB"}},
        {30, 20, false, B, {"ABA", "ABA"}},
        {25, 10, true, B, {"ABA"}},
        {20, 20, true, A, {"AA", "AA"}},
        {25, 35, true, B, {"ABA", "BAB", "ABA", "BAB"}},
    };
    for (const Case& c : cases) {
        auto grid = OrbGridOverlay::createGrid(10, 10, c.width, c.height, c.alternate, A, c.color2);
        ASSERT_EQ(grid->width(), c.width);
        EXPECT_EQ(cells(*grid), c.rows) << c.width << "x" << c.height << " " << c.alternate;
    }
    // Cells below one pixel lay out nothing instead of looping.
    auto none = OrbGridOverlay::createGrid(0, 10, 20, 20, true, A, B);
    EXPECT_EQ(none->width(), 20);
}

TEST(OrbGridOverlay, SpritesAndOverlays) {
    // A cell of 64 does not fit a width of 32, so no sprite is made.
    EXPECT_EQ(OrbGridOverlay::create(64, 10, 32, 32), nullptr);
    const int32_t savedWidth = OrbG::width, savedHeight = OrbG::height;
    OrbG::width = 1280;
    OrbG::height = 720;
    auto full = OrbGridOverlay::create(10, 10);
    // Put back before the first assertion, since a failing ASSERT_NE returns at once and would
    // leave the changed size to later tests.
    OrbG::width = savedWidth;
    OrbG::height = savedHeight;
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->get_pixels()->width(), 1280);
    EXPECT_EQ(full->get_pixels()->getPixel32(0, 0), 0xFFE7E6E6u);

    auto sprite = rt::make<OrbSprite>();
    sprite->makeGraphic(20, 10, 0xFFFFFFFF, true);
    EXPECT_EQ(OrbGridOverlay::overlay(sprite, 10, 10, 20, 10), sprite);
    // x 2 and x 12 lie in the first and second cell. The white below stays opaque but is tinted
    // differently in each.
    const uint32_t first = sprite->get_pixels()->getPixel32(2, 2), second = sprite->get_pixels()->getPixel32(12, 2);
    EXPECT_EQ(first >> 24, 0xFFu);
    EXPECT_NE(first, 0xFFFFFFFFu);
    EXPECT_NE(first, second);
    EXPECT_EQ(OrbGridOverlay::overlay(rt::make<OrbSprite>(), 10, 10, 20, 10), nullptr);

    const rt::Value args[] = {rt::Value(8), rt::Value(8), rt::Value(16), rt::Value(8)};
    const rt::Value made = rt::callMethod(rt::Value(OrbGridOverlay::staticClass()), "create", args);
    ASSERT_NE(made.as<OrbSprite>(), nullptr);
    // Column 9 is in the second cell of 8, so this is the second default colour.
    EXPECT_EQ(made.as<OrbSprite>()->get_pixels()->getPixel32(9, 0), 0xFFD9D5D5u);
}

}  // namespace
