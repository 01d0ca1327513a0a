/*
 * Runs the bitmap helpers on tiny images whose pixels are written out in the test, and compares
 * whole pixel grids afterwards. Rows of colours become a bitmap through bitmapOf, the helper under
 * test changes it or makes a new one, and pixelsOf turns the result back into rows. Most of the
 * tests walk a table of cases and build new bitmaps for each, because several helpers work in
 * place. The last test makes calls by name, as a script does, to check how arguments and results
 * are converted.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "orb/util/OrbBitmapDataUtil.h"
#include "platform/geom/PointObject.h"
#include "platform/geom/RectangleObject.h"
#include "runtime/Array.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"

using platform::BitmapData;

namespace {

using Pixels = std::vector<std::vector<uint32_t>>;  // rows of straight ARGB

// Takes the width from the first row, so there must be at least one row and all rows should be
// equally long.
rt::Ref<BitmapData> bitmapOf(const Pixels& rows) {
    auto b = rt::make<BitmapData>(int(rows[0].size()), int(rows.size()), true, 0);
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x) b->setPixel32(int(x), int(y), rows[y][x]);
    return b;
}

// Reads a part of the bitmap, or all of it by default. A negative size stands for the full width
// or height, not for what is left beyond x0 and y0, so callers that give an offset give a size
// too.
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
    // An absent want and an empty one are different answers: absent means nothing matched and no
    // positions were asked for, while an empty list comes back either for a match without
    // positions or for a request for positions that found none.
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
        // Built anew for each case, as replaceColor writes into the bitmap it is given.
        auto bitmap = bitmapOf(start);
        const auto got = OrbBitmapDataUtil::replaceColor(*bitmap, int32_t(c.color), int32_t(K), c.fetch,
                                                         c.area.get());
        // Stops here if one side has a list and the other has not, since the list is dereferenced
        // below.
        ASSERT_EQ(got.has_value(), c.want.has_value()) << c.what;
        if (got) {
            std::vector<XY> xy;
            // The coordinates are copied out before the point goes back to its pool, where it may
            // be reused.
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
    // The number of rows is the square root rounded down, and the columns are rounded up to hold
    // the rest: 5 gives 2 rows and ceil(5 / 2) = 3 columns, 8 gives 2 rows of 4. A cell is a
    // square on the brush's larger side.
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
    // k % 2 picks the column and k / 2 the row, each times the cell size of 2, so cell 3 starts at
    // (2, 2).
    for (int k = 0; k < 4; ++k) EXPECT_EQ(pixelsOf(*sheet, k % 2 * 2, k / 2 * 2, 2, 2), cells[k]) << "cell " << k;
    // The scratch matrix keeps the last cell's transform (270°, into the cell at (2, 2)).
    EXPECT_NEAR(OrbBitmapDataUtil::matrix().tx, 2, 1e-9);
    EXPECT_NEAR(OrbBitmapDataUtil::matrix().ty, 4, 1e-9);
    // b is the sine of 270°. Brush x therefore runs upwards from ty: 0 to 2 in the brush lands on
    // 4 to 2 in the sheet, which is why ty is the cell's bottom edge and not its top.
    EXPECT_NEAR(OrbBitmapDataUtil::matrix().b, -1, 1e-9);

    // Five rotations fill a 2 × 3 grid; the sixth cell goes on to 360° and repeats the first.
    auto arrow = bitmapOf({{R, R, R, R, G}, {0, 0, B, 0, 0}, {0, 0, B, 0, 0}, {0, 0, B, 0, 0}, {0, 0, W, 0, 0}});
    // Auto-buffered 7-pixel cells, so that turned copies stay inside their cells.
    auto five = OrbBitmapDataUtil::generateRotations(*arrow, 5, false, true);
    // Each copy turns by 360 / 5 = 72°, so the sixth cell stands at 5 × 72 = 360°. It is the third
    // in the second row of 7-pixel cells, at (14, 7).
    EXPECT_EQ(pixelsOf(*five, 14, 7, 7, 7), pixelsOf(*five, 0, 0, 7, 7));
    EXPECT_NE(pixelsOf(*five, 7, 0, 7, 7), pixelsOf(*five, 0, 0, 7, 7));
    // 5 × 1.5 = 7.5 is cut to 7, which leaves a margin of 1 pixel round the 5-pixel brush.
    EXPECT_EQ(pixelsOf(*five, 1, 1, 5, 5), pixelsOf(*arrow));  // the first copy unturned, centred
}

TEST(BitmapDataUtil, MergeComponentsAndDiffs) {
    struct Case {
        int32_t a, b, multiplier, merged, diff;
    };
    // The multiplier is a weight out of 256 for the first value, and the result is truncated: (20
    // × 64 + 10 × 192) / 256 = 12.5 gives 12. A negative difference wraps by 256, so 10 - 200 =
    // -190 becomes 66.
    const Case cases[] = {
        {255, 0, 128, 127, 255},
        {10, 200, 256, 10, 66},
        {10, 200, 0, 200, 66},
        {20, 10, 64, 12, 10},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OrbBitmapDataUtil::mergeColorComponent(c.a, c.b, c.multiplier), c.merged) << c.a << "," << c.b;
        EXPECT_EQ(OrbBitmapDataUtil::getDiff(c.a, c.b), c.diff) << c.a << "," << c.b;
    }
    // 3 × 2 pixels at 4 bytes each.
    EXPECT_EQ(OrbBitmapDataUtil::getMemorySize(BitmapData(3, 2)), 24);
}

TEST(BitmapDataUtil, MergeClipsItsAreaInPlace) {
    const Pixels source = {{R, G, B}, {W, K, H}};
    struct Case {
        const char* what;
        platform::Rectangle rect;
        platform::Point point;
        int32_t multipliers[4];  // red, green, blue, alpha
        platform::Rectangle wantRect;
        platform::Point wantPoint;
        Pixels want;
    };
    // Cutting the source on the left or the point at the top moves the other along. A rect
    // starting at -5 with width 7 keeps 2 columns, and its point goes from 0 to 5, past the
    // 4-pixel destination, so nothing is drawn. A point at y = -1 skips the first source row. A
    // point beyond the right edge leaves both the rect and the point as they were.
    const Case cases[] = {
        {"256 copies", {0, 0, 3, 2}, {1, 0}, {256, 256, 256, 256}, {0, 0, 3, 2}, {1, 0},
         {{0, R, G, B}, {0, W, K, H}, {0, 0, 0, 0}}},
        {"0 leaves the destination", {0, 0, 3, 2}, {0, 0}, {0, 0, 0, 0}, {0, 0, 3, 2}, {0, 0},
         {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        {"per channel", {0, 0, 1, 1}, {0, 0}, {256, 0, 0, 256}, {0, 0, 1, 1}, {0, 0},
         {{R, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        {"source left of 0", {-5, 0, 7, 1}, {0, 1}, {256, 256, 256, 256}, {0, 0, 2, 1}, {5, 1},
         {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        {"source clipped right", {1, 1, 9, 9}, {0, 2}, {256, 256, 256, 256}, {1, 1, 2, 1}, {0, 2},
         {{0, 0, 0, 0}, {0, 0, 0, 0}, {K, H, 0, 0}}},
        {"destination point above", {0, 0, 2, 2}, {2, -1}, {256, 256, 256, 256}, {0, 1, 2, 1}, {2, 0},
         {{0, 0, W, K}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        {"destination point beyond", {0, 0, 2, 2}, {4, 0}, {256, 256, 256, 256}, {0, 0, 2, 2}, {4, 0},
         {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
    };
    for (const Case& c : cases) {
        auto from = bitmapOf(source);
        BitmapData dest(4, 3, true, 0);
        // merge clips the rectangle and the point through references, so it gets copies and the
        // cases stay as written.
        platform::Rectangle rect = c.rect;
        platform::Point point = c.point;
        const auto& m = c.multipliers;
        OrbBitmapDataUtil::merge(*from, rect, dest, point, m[0], m[1], m[2], m[3]);
        EXPECT_EQ(rect, c.wantRect) << c.what;
        EXPECT_EQ(point, c.wantPoint) << c.what;
        EXPECT_EQ(pixelsOf(dest), c.want) << c.what;
    }
}

TEST(BitmapDataUtil, CompareGivesCodesOrADifferenceBitmap) {
    auto a = rt::make<BitmapData>(10, 10, true, W);
    struct Case {
        const char* what;
        rt::Ref<BitmapData> other;
        int32_t code;
    };
    // Width is judged before height: 12 × 20 differs from 10 × 10 in both and gives -3.
    const Case cases[] = {
        {"itself", a, 0},
        {"equal copy", a->clone(), 0},
        {"other width", rt::make<BitmapData>(12, 20), -3},
        {"other height", rt::make<BitmapData>(10, 20), -4},
    };
    for (const Case& c : cases) {
        const rt::Value got = OrbBitmapDataUtil::compare(*a, *c.other);
        // The result is either a number or a bitmap, so its kind is settled before the code is
        // read.
        ASSERT_TRUE(got.isNumber()) << c.what;
        EXPECT_EQ(got.toInt(), c.code) << c.what;
    }

    auto p1 = bitmapOf({{0xFF0A141E, 0x80FF0000, G}});
    auto p2 = bitmapOf({{0xFF141E0A, 0x40FF0000, G}});
    const rt::Value diff = OrbBitmapDataUtil::compare(*p1, *p2);
    ASSERT_TRUE(diff.as<BitmapData>());
    // Colour channels are subtracted and wrapped to a byte: 0x0A - 0x14 = -10 gives F6, and 0x1E -
    // 0x0A gives 14. Where the colours agree and the alphas differ, the pixel is white with the
    // alpha difference, 0x80 - 0x40 = 0x40. Equal pixels give 0.
    EXPECT_EQ(pixelsOf(*diff.as<BitmapData>()), (Pixels{{0xFFF6F614, 0x40FFFFFF, 0}}));
}

TEST(BitmapDataUtil, AddSpacesAndBordersRelaysFrames) {
    // Two 2 × 2 frames side by side.
    auto sheet = bitmapOf({{R, G, B, W}, {K, H, G, R}});
    auto frame = OrbPoint::get(2, 2), one = OrbPoint::get(1, 1), none = OrbPoint::get(0, 0);
    auto laid = OrbBitmapDataUtil::addSpacesAndBorders(*sheet, frame, one, one);
    // Width 4 + 1 space + 2 × 2 frames × 1 border; each frame is ringed by copies of its edges.
    EXPECT_EQ(pixelsOf(*laid), (Pixels{
                                   {R, R, G, G, 0, B, B, W, W},
                                   {R, R, G, G, 0, B, B, W, W},
                                   {K, K, H, H, 0, G, G, R, R},
                                   {K, K, H, H, 0, G, G, R, R},
                               }));

    // With no frame size, spacing or border the result is a plain copy.
    auto copy = OrbBitmapDataUtil::addSpacesAndBorders(*sheet);
    EXPECT_EQ(pixelsOf(*copy), pixelsOf(*sheet));
    auto region = rt::make<OrbRect>(1, 0, 2, 2);
    // The region is cut out first; without a frame size it is not split.
    auto cut = OrbBitmapDataUtil::addSpacesAndBorders(*sheet, nullptr, none, nullptr, region.get());
    EXPECT_EQ(pixelsOf(*cut), (Pixels{{G, B}, {H, G}}));

    auto big = rt::make<BitmapData>(64, 32, true, W);
    auto spaced = OrbBitmapDataUtil::addSpacesAndBorders(*big, OrbPoint::get(32, 32), OrbPoint::get(2, 2), one);
    // 64 + 2 for the space + 2 frames × 2 sides × 1 border = 70. The height has one frame and no
    // space: 32 + 2 = 34.
    EXPECT_EQ(spaced->width(), 70);
    EXPECT_EQ(spaced->height(), 34);
    // The first frame takes columns 0 to 33 with its borders, the space is 34 and 35, and the
    // second frame's border starts at 36.
    EXPECT_EQ(spaced->getPixel32(35, 10), 0u);  // the space between the frames
    EXPECT_EQ(spaced->getPixel32(36, 0), W);    // the second frame's corner border

    auto zero = OrbBitmapDataUtil::addSpacesAndBorders(*sheet, none);
    EXPECT_EQ(zero->width(), 4);  // no frames: nothing copied, the region's size
    EXPECT_EQ(pixelsOf(*zero), Pixels(2, std::vector<uint32_t>(4, 0)));
}

TEST(BitmapDataUtil, CopyBorderPixelsTwoDeep) {
    // One 2 × 2 frame at (2, 2) in a 6 × 6 sheet with a 2-pixel border.
    BitmapData sheet(6, 6, true, 0);
    sheet.setPixel32(2, 2, R);
    sheet.setPixel32(3, 2, G);
    sheet.setPixel32(2, 3, B);
    sheet.setPixel32(3, 3, W);
    // The sheet is changed in place and handed back by reference, hence the comparison of
    // addresses.
    EXPECT_EQ(&OrbBitmapDataUtil::copyBorderPixels(sheet, 2, 2, 0, 0, 2, 2, 1, 1), &sheet);
    const std::vector<uint32_t> top = {R, R, R, G, G, G}, bottom = {B, B, B, W, W, W};
    // The corners are filled as well: all four pixels of the top left one take R, the frame's
    // nearest pixel.
    EXPECT_EQ(pixelsOf(sheet), (Pixels{top, top, top, bottom, bottom, bottom}));
}

TEST(BitmapDataUtil, ByName) {
    const rt::Value cls(rt::ClassInfo::byName("orb.util.OrbBitmapDataUtil"));
    auto call = [&](const char* name, std::vector<rt::Value> args) { return rt::callMethod(cls, name, args); };
    auto source = bitmapOf({{R, G}});
    auto dest = rt::make<BitmapData>(2, 1, true, 0);
    auto rect = rt::make<platform::RectangleObject>(platform::Rectangle{-1, 0, 3, 1});
    auto point = rt::make<platform::PointObject>(0, 0);
    // Starting at -1, the rectangle loses one column and the point moves to x = 1. R lands there,
    // and G would fall at 2, outside the destination.
    call("merge", {rt::Value(source), rt::Value(rect), rt::Value(dest), rt::Value(point), 256, 256, 256, 256});
    EXPECT_EQ(static_cast<const platform::Rectangle&>(*rect), (platform::Rectangle{0, 0, 2, 1}));  // the caller's, clipped
    EXPECT_EQ(point->x, 1);
    EXPECT_EQ(pixelsOf(*dest), (Pixels{{0, R}}));

    // The missing list reaches a script as null; the next call asks for positions and gets an
    // array.
    EXPECT_TRUE(call("replaceColor", {rt::Value(dest), int32_t(W), int32_t(K)}).isNull());
    const rt::Value found = call("replaceColor", {rt::Value(dest), int32_t(R), int32_t(K), true});
    ASSERT_EQ(found.asArray()->items.size(), 1u);
    EXPECT_EQ(rt::getField(found.asArray()->items[0], "x").toFloat(), 1);
    EXPECT_EQ(call("generateRotations", {rt::Value(source)}).as<BitmapData>()->width(), 8);  // 16 rotations: 4 × 2
    EXPECT_EQ(call("compare", {rt::Value(source), rt::Value(source)}).toInt(), 0);
    try {
        // A null bitmap has to surface as an error a script can catch, because the C++ helper
        // takes a reference.
        call("compare", {rt::Value(), rt::Value(source)});
        ADD_FAILURE() << "no error";
    } catch (const rt::Error& e) {
        EXPECT_STREQ(e.what(), "Null Object Reference");
    }
}
