#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "orb/util/OrbBitmapDataUtil.h"

using platform::BitmapData;

namespace {

using Pixels = std::vector<std::vector<uint32_t>>;  // rows of straight ARGB

rt::Ref<BitmapData> bitmapOf(const Pixels& rows) {
    auto b = rt::make<BitmapData>(int(rows[0].size()), int(rows.size()), true, 0);
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x) b->setPixel32(int(x), int(y), rows[y][x]);
    return b;
}

Pixels pixelsOf(const BitmapData& b, int x0 = 0, int y0 = 0, int w = -1, int h = -1) {
    Pixels rows(h < 0 ? b.height() : h, std::vector<uint32_t>(w < 0 ? b.width() : w));
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x) rows[y][x] = b.getPixel32(x0 + int(x), y0 + int(y));
    return rows;
}

constexpr uint32_t R = 0xFFFF0000, G = 0xFF00FF00, B = 0xFF0000FF, W = 0xFFFFFFFF, K = 0xFF000000;
constexpr uint32_t H = 0x80FF0000;  // half-transparent red

}  // namespace

TEST(BitmapDataUtil, ReplaceColorReportsWhatItChanged) {
    using XY = std::pair<double, double>;
    struct Case {
        const char* what;
        uint32_t color;
        bool fetch;
        rt::Ref<OrbRect> area;
        std::optional<std::vector<XY>> want;
        Pixels after;
    };
    const Pixels start = {{R, G, R}, {R, B, H}};
    const Case cases[] = {
        {"no match, no positions: none", W, false, {}, std::nullopt, start},
        {"no match, positions: empty list", W, true, {}, std::vector<XY>{}, start},
        {"match, no positions: empty list", R, false, {}, std::vector<XY>{}, {{K, G, K}, {K, B, H}}},
        {"positions row by row", R, true, {}, std::vector<XY>{{0, 0}, {2, 0}, {0, 1}}, {{K, G, K}, {K, B, H}}},
        {"alpha must match too", 0x00FF0000, true, {}, std::vector<XY>{}, start},
        {"area truncated", R, true, rt::make<OrbRect>(1.9, 0.5, 2.9, 5), std::vector<XY>{{2, 0}}, {{R, G, K}, {R, B, H}}},
        {"area partly outside", R, true, rt::make<OrbRect>(-1, -1, 2, 3), std::vector<XY>{{0, 0}}, {{K, G, R}, {R, B, H}}},
    };
    for (const Case& c : cases) {
        auto bitmap = bitmapOf(start);
        const auto got = OrbBitmapDataUtil::replaceColor(*bitmap, int32_t(c.color), int32_t(K), c.fetch,
                                                         c.area.get());
        ASSERT_EQ(got.has_value(), c.want.has_value()) << c.what;
        if (got) {
            std::vector<XY> xy;
            for (const auto& p : *got) xy.emplace_back(p->x, p->y), p->put();
            EXPECT_EQ(xy, *c.want) << c.what;
        }
        EXPECT_EQ(pixelsOf(*bitmap), c.after) << c.what;
    }
}

TEST(BitmapDataUtil, GenerateRotationsSheetSize) {
    struct Case {
        int width, height, rotations;
        bool autoBuffer;
        int wantWidth, wantHeight;
    };
    const Case cases[] = {
        {10, 20, 1, false, 20, 20},  // one cell, the larger side
        {10, 20, 1, true, 30, 30},   // auto-buffer: 1.5 × the side
        {4, 4, 16, false, 16, 16},   // 4 × 4
        {4, 4, 5, false, 12, 8},     // 2 rows of 3
        {4, 4, 8, false, 16, 8},     // 2 rows of 4
        {4, 4, 0, false, 4, 4},      // fewer than one counts as one
    };
    for (const Case& c : cases) {
        BitmapData brush(c.width, c.height, true, W);
        auto sheet = OrbBitmapDataUtil::generateRotations(brush, c.rotations, false, c.autoBuffer);
        EXPECT_EQ(sheet->width(), c.wantWidth) << c.rotations;
        EXPECT_EQ(sheet->height(), c.wantHeight) << c.rotations;
    }
}

TEST(BitmapDataUtil, GenerateRotationsTurnsEachCellClockwise) {
    auto brush = bitmapOf({{R, G}, {B, W}});
    auto sheet = OrbBitmapDataUtil::generateRotations(*brush, 4);
    // Cells in row-major order, each a quarter turn further.
    const Pixels cells[] = {{{R, G}, {B, W}}, {{B, R}, {W, G}}, {{W, B}, {G, R}}, {{G, W}, {R, B}}};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(pixelsOf(*sheet, k % 2 * 2, k / 2 * 2, 2, 2), cells[k]) << "cell " << k;
    // The scratch matrix keeps the last cell's transform (270°, into the cell at (2, 2)).
    EXPECT_NEAR(OrbBitmapDataUtil::matrix().tx, 2, 1e-9);
    EXPECT_NEAR(OrbBitmapDataUtil::matrix().ty, 4, 1e-9);
    EXPECT_NEAR(OrbBitmapDataUtil::matrix().b, -1, 1e-9);

    // Five rotations fill a 2 × 3 grid; the sixth cell goes on to 360° and repeats the first.
    auto arrow = bitmapOf({{R, R, R, R, G}, {0, 0, B, 0, 0}, {0, 0, B, 0, 0}, {0, 0, B, 0, 0}, {0, 0, W, 0, 0}});
    // Auto-buffered 7-pixel cells, so that turned copies stay inside their cells.
    auto five = OrbBitmapDataUtil::generateRotations(*arrow, 5, false, true);
    EXPECT_EQ(pixelsOf(*five, 14, 7, 7, 7), pixelsOf(*five, 0, 0, 7, 7));
    EXPECT_NE(pixelsOf(*five, 7, 0, 7, 7), pixelsOf(*five, 0, 0, 7, 7));
    EXPECT_EQ(pixelsOf(*five, 1, 1, 5, 5), pixelsOf(*arrow));  // the first copy unturned, centred
}
