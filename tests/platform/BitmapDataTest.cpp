#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "platform/display/BitmapData.h"

using namespace platform;

TEST(BitmapDataTest, PixelsKeepStraightColourThroughPremultipliedStorage) {
    struct Case {
        uint32_t set, premultiplied, get;
    };
    const Case cases[] = {
        {0xFF336699, 0xFF336699, 0xFF336699},  // opaque: exact
        {0x80FF8040, 0x80804020, 0x80FF8040},  // half alpha: stored halved, read back whole
        {0x00FFFFFF, 0x00000000, 0x00000000},  // transparent: colour is gone
    };
    BitmapData bitmap(2, 2, true, 0);
    for (const Case& c : cases) {
        bitmap.setPixel32(1, 1, c.set);
        EXPECT_EQ(bitmap.data()[3], c.premultiplied) << std::hex << c.set;
        EXPECT_EQ(bitmap.getPixel32(1, 1), c.get) << std::hex << c.set;
    }
    EXPECT_EQ(bitmap.getPixel32(2, 0), 0u);  // outside
    bitmap.setPixel32(-1, 0, 0xFFFFFFFF);   // ignored

    BitmapData opaque(1, 1, false, 0x00123456);
    EXPECT_EQ(opaque.getPixel32(0, 0), 0xFF123456u);
    opaque.setPixel32(0, 0, 0x10ABCDEF);
    EXPECT_EQ(opaque.getPixel32(0, 0), 0xFFABCDEFu);
}

TEST(BitmapDataTest, FillRectIsClippedToTheBitmap) {
    BitmapData bitmap(4, 4, true, 0);
    bitmap.fillRect({-2, 2, 4, 10}, 0xFFFF0000);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(bitmap.getPixel32(x, y), x < 2 && y >= 2 ? 0xFFFF0000u : 0u) << x << "," << y;
}

TEST(BitmapDataTest, ColorTransformActsOnStraightChannelsInTheRectangle) {
    BitmapData bitmap(3, 1, true, 0x80FF8040);
    platform::ColorTransform t;
    t.redMultiplier = 0.5;
    t.greenOffset = 200;  // clamped at 255
    t.blueMultiplier = 0;
    t.blueOffset = -10;  // clamped at 0
    t.alphaMultiplier = 2;
    bitmap.colorTransform({1, 0, 5, 1}, t);
    EXPECT_EQ(bitmap.getPixel32(0, 0), 0x80FF8040u);
    const uint32_t changed = bitmap.getPixel32(1, 0);
    EXPECT_EQ(changed >> 24, 0xFFu);
    EXPECT_NEAR(int((changed >> 16) & 0xFF), 0x7F, 1);
    EXPECT_EQ((changed >> 8) & 0xFF, 0xFFu);
    EXPECT_EQ(changed & 0xFF, 0u);
}

TEST(BitmapDataTest, CopyPixelsClipsAndMerges) {
    BitmapData source(4, 4, true, 0xFF0000FF);
    source.setPixel32(0, 0, 0x80FF0000);
    BitmapData dest(4, 4, true, 0xFF00FF00);

    // Source rect partly outside the source, destination partly outside the destination.
    dest.copyPixels(source, {-1, -1, 3, 3}, {2, 2});
    EXPECT_EQ(dest.getPixel32(3, 3), 0x80FF0000u);  // source (0,0), replaced without merging
    EXPECT_EQ(dest.getPixel32(2, 2), 0xFF00FF00u);  // source (-1,-1) does not exist
    EXPECT_EQ(dest.getPixel32(1, 1), 0xFF00FF00u);

    BitmapData merged(1, 1, true, 0xFF00FF00);
    merged.copyPixels(source, {0, 0, 1, 1}, {0, 0}, true);
    EXPECT_EQ(merged.getPixel32(0, 0), 0xFF807F00u);  // half red over green
}

// A plain copy replaces every row it covers, blank or drawn, whatever the row held: a blank
// source row clears a drawn one, and only the drawn pixel of a row counts (its first or last).
TEST(BitmapDataTest, CopyPixelsReplacesBlankAndDrawnRows) {
    struct Case {
        int sourceX, destX;  // the one drawn pixel of the row, -1 for a blank row
    };
    const Case cases[] = {{-1, -1}, {-1, 0}, {-1, 4999}, {0, -1}, {4999, -1}, {2500, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sourceX << " onto " << c.destX);
        BitmapData source(5000, 2, true, 0), dest(5000, 2, true, 0);
        if (c.sourceX >= 0) source.setPixel32(c.sourceX, 1, 0xFF112233);
        if (c.destX >= 0) dest.setPixel32(c.destX, 1, 0xFF445566);
        dest.setPixel32(0, 0, 0xFF778899);
        dest.copyPixels(source, {0, 1, 5000, 1}, {0, 1});
        int differences = 0;
        for (int x = 0; x < 5000; ++x) differences += dest.getPixel32(x, 1) != (x == c.sourceX ? 0xFF112233u : 0u);
        EXPECT_EQ(differences, 0);
        EXPECT_EQ(dest.getPixel32(0, 0), 0xFF778899u);
    }
}

// Copies onto and from bitmaps left blank skip their pixels: every way of drawing on a bitmap,
// or of clearing it, must still count, so that a drawn pixel is never taken for blank.
TEST(BitmapDataTest, CopiesSeeEveryChangeToABlankBitmap) {
    using Prepare = void (*)(rt::Ref<BitmapData>&);
    struct Case {
        const char* name;
        Prepare source;  // leaves the source's pixel (1, 0) red, the rest transparent
        Prepare dest;    // leaves the destination's pixel (2, 0) green or transparent
        uint32_t destPixel;
    };
    const auto red = [](rt::Ref<BitmapData>& b) { b->setPixel32(1, 0, 0xFFFF0000); };
    const Case cases[] = {
        {"drawn while locked", [](rt::Ref<BitmapData>& b) { b->lock(), b->setPixel32(1, 0, 0xFFFF0000); }, nullptr, 0},
        {"cleared in part", [](rt::Ref<BitmapData>& b) {
             b->fillRect(b->rect(), 0xFFFF0000);
             b->fillRect({2, 0, 2, 1}, 0);
             b->fillRect({0, 0, 1, 1}, 0);
         }, nullptr, 0},
        {"cleared whole, drawn again", [](rt::Ref<BitmapData>& b) {
             b->setPixel32(3, 0, 0xFF00FF00);
             b->fillRect(b->rect(), 0);
             b->setPixel32(1, 0, 0xFFFF0000);
         }, nullptr, 0},
        {"a clone", [](rt::Ref<BitmapData>& b) { b->setPixel32(1, 0, 0xFFFF0000), b = b->clone(); }, nullptr, 0},
        {"onto one drawn while locked", red,
         [](rt::Ref<BitmapData>& b) { b->lock(), b->setPixel32(2, 0, 0xFF00FF00); }, 0},
        {"composited onto one drawn", red, [](rt::Ref<BitmapData>& b) { b->setPixel32(2, 0, 0xFF00FF00); },
         0xFF00FF00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto source = rt::make<BitmapData>(4, 1, true, 0), dest = rt::make<BitmapData>(4, 1, true, 0);
        c.source(source);
        if (c.dest) c.dest(dest);
        dest->copyPixels(*source, source->rect(), {0, 0}, c.destPixel != 0);
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(dest->getPixel32(x, 0), x == 1 ? 0xFFFF0000u : x == 2 ? c.destPixel : 0u) << x;
    }
}

// An alpha bitmap fades each copied pixel by its alpha at the matching place from the alpha
// point; where the alpha bitmap ends the pixels are transparent.
TEST(BitmapDataTest, CopyPixelsThroughAnAlphaBitmap) {
    const BitmapData red(3, 1, true, 0xFFFF0000);
    BitmapData alpha(2, 1, true, 0xFFFFFFFF);
    alpha.setPixel32(0, 0, 0x80FFFFFF);
    struct Case {
        Point alphaPoint;
        bool merge;
        uint32_t first, second;
    };
    const Case cases[] = {
        {{0, 0}, true, 0xFF807F00u, 0xFFFF0000u},  // half red over green, then red
        {{1, 0}, true, 0xFFFF0000u, 0xFF00FF00u},  // the second pixel's alpha lies outside
        {{1, 0}, false, 0xFFFF0000u, 0u},
    };
    for (const Case& c : cases) {
        BitmapData dest(3, 1, true, 0xFF00FF00);
        dest.copyPixels(red, {1, 0, 2, 1}, {0, 0}, &alpha, c.alphaPoint, c.merge);
        EXPECT_EQ(dest.getPixel32(0, 0), c.first) << c.alphaPoint.x << c.merge;
        EXPECT_EQ(dest.getPixel32(1, 0), c.second) << c.alphaPoint.x << c.merge;
        EXPECT_EQ(dest.getPixel32(2, 0), 0xFF00FF00u);
    }
}

TEST(BitmapDataTest, CopyPixelsWithinOneBitmapOverlapping) {
    BitmapData bitmap(4, 1, true, 0);
    for (int x = 0; x < 4; ++x) bitmap.setPixel32(x, 0, 0xFF000000u | uint32_t(x + 1));
    bitmap.copyPixels(bitmap, {0, 0, 3, 1}, {1, 0});
    const uint32_t expected[] = {1, 1, 2, 3};
    for (int x = 0; x < 4; ++x) EXPECT_EQ(bitmap.getPixel32(x, 0), 0xFF000000u | expected[x]) << x;
}

TEST(BitmapDataTest, VersionCountsChangesAndLockGathersThem) {
    BitmapData bitmap(2, 2);
    const uint64_t start = bitmap.version();
    bitmap.setPixel32(0, 0, 0xFF000000);
    EXPECT_EQ(bitmap.version(), start + 1);
    bitmap.lock();
    bitmap.setPixel32(0, 0, 0xFF112233);
    bitmap.fillRect({0, 0, 1, 1}, 0xFF445566);
    EXPECT_EQ(bitmap.version(), start + 1);
    bitmap.unlock();
    EXPECT_EQ(bitmap.version(), start + 2);
    bitmap.lock();
    bitmap.unlock();  // nothing changed
    EXPECT_EQ(bitmap.version(), start + 2);
}

namespace {

// A 3 × 2 picture of opaque, half-transparent and transparent pixels, saved as a PNG at `path`.
rt::Ref<BitmapData> savedPicture(const std::string& path) {
    auto bitmap = rt::make<BitmapData>(3, 2, true, 0);
    bitmap->setPixel32(0, 0, 0xFFFF0000);
    bitmap->setPixel32(1, 0, 0x8000FF00);
    bitmap->setPixel32(2, 1, 0xFF0000FF);
    EXPECT_TRUE(bitmap->savePng(path));
    return bitmap;
}

}  // namespace

TEST(BitmapDataTest, PngRoundTrip) {
    const std::string path = ::testing::TempDir() + "bitmap.png";
    const rt::Ref<BitmapData> picture = savedPicture(path);
    const BitmapData& bitmap = *picture;

    auto fromFile = BitmapData::fromFile(path);
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    auto fromBytes = BitmapData::fromPngBytes(bytes);
    std::remove(path.c_str());
    for (const auto& loaded : {fromFile, fromBytes}) {
        ASSERT_TRUE(loaded);
        ASSERT_EQ(loaded->width(), 3);
        ASSERT_EQ(loaded->height(), 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) EXPECT_EQ(loaded->getPixel32(x, y), bitmap.getPixel32(x, y)) << x << "," << y;
    }

    const std::vector<uint8_t> garbage = {1, 2, 3, 4};
    EXPECT_FALSE(BitmapData::fromPngBytes(garbage));
    EXPECT_FALSE(BitmapData::fromFile(::testing::TempDir() + "missing.png"));
    EXPECT_FALSE(bitmap.savePng(::testing::TempDir() + "no-such-dir/x.png"));
}

// A PNG decoded on first use has its header's size at once and the file's pixels for every kind
// of reader; a body that does not decode reads as transparent, and a file that is no PNG is none.
TEST(BitmapDataTest, PngDecodedOnUseReadsAsTheFile) {
    const std::string path = ::testing::TempDir() + "decoded-on-use.png";
    const rt::Ref<BitmapData> bitmap = savedPicture(path);

    struct Reader {
        const char* name;
        std::function<rt::Ref<BitmapData>(BitmapData&)> read;  // a bitmap holding what it read
    };
    const Reader readers[] = {
        {"getPixel32",
         [](BitmapData& b) {
             b.getPixel32(0, 0);
             return rt::Ref<BitmapData>(&b);
         }},
        {"clone", [](BitmapData& b) { return b.clone(); }},
        {"copyPixels from it",
         [](BitmapData& b) {
             auto copy = rt::make<BitmapData>(3, 2, true, 0);
             copy->copyPixels(b, b.rect(), {0, 0});
             return copy;
         }},
        {"drawn onto another",
         [](BitmapData& b) {
             auto onto = rt::make<BitmapData>(3, 2, true, 0);
             onto->draw(b, Matrix{});
             return onto;
         }},
    };
    for (const Reader& reader : readers) {
        const rt::Ref<BitmapData> loaded = BitmapData::fromFileDecodedOnUse(path);
        ASSERT_TRUE(loaded) << reader.name;
        EXPECT_EQ(loaded->width(), 3);
        EXPECT_EQ(loaded->height(), 2);
        EXPECT_TRUE(loaded->decodePending()) << reader.name;
        const rt::Ref<BitmapData> read = reader.read(*loaded);
        EXPECT_FALSE(loaded->decodePending()) << reader.name;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) EXPECT_EQ(read->getPixel32(x, y), bitmap->getPixel32(x, y)) << reader.name;
    }

    std::vector<uint8_t> bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    const auto write = [&](const std::vector<uint8_t>& content) {
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(content.data()), std::streamsize(content.size()));
    };
    const std::string idat = "IDAT";
    const auto body = std::search(bytes.begin(), bytes.end(), idat.begin(), idat.end());
    ASSERT_NE(body, bytes.end());
    std::fill(body + 4, std::min(body + 12, bytes.end()), uint8_t(0xFF));
    write(bytes);
    const rt::Ref<BitmapData> broken = BitmapData::fromFileDecodedOnUse(path);
    ASSERT_TRUE(broken);
    EXPECT_EQ(broken->width(), 3);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(broken->getPixel32(x, y), 0u);

    write({1, 2, 3, 4});
    EXPECT_FALSE(BitmapData::fromFileDecodedOnUse(path));
    std::remove(path.c_str());
    EXPECT_FALSE(BitmapData::fromFileDecodedOnUse(path));
}

TEST(BitmapDataTest, DisposeAndClone) {
    auto bitmap = rt::make<BitmapData>(2, 2, true, 0xFF123456);
    auto copy = bitmap->clone();
    bitmap->setPixel32(0, 0, 0xFFFFFFFF);
    EXPECT_EQ(copy->getPixel32(0, 0), 0xFF123456u);

    bitmap->dispose();
    EXPECT_TRUE(bitmap->disposed());
    EXPECT_EQ(bitmap->width(), 0);
    EXPECT_EQ(bitmap->getPixel32(0, 0), 0u);
    bitmap->fillRect({0, 0, 2, 2}, 0xFFFFFFFF);  // ignored
    copy->copyPixels(*bitmap, {0, 0, 2, 2}, {0, 0});
    EXPECT_EQ(copy->getPixel32(0, 0), 0xFF123456u);
    EXPECT_FALSE(bitmap->savePng(::testing::TempDir() + "disposed.png"));
}

// A transparent bitmap starts as untouched zeros and its clone copies only the parts that are
// not: every pixel must come out as drawn, wherever it lies against those parts (the first and
// last pixel, either side of a part's edge, a lone pixel in a large blank bitmap), and a bitmap
// made again after one is freed must not show the old pixels.
TEST(BitmapDataTest, BlankBitmapsAndTheirClonesHoldExactlyWhatWasDrawn) {
    struct Case {
        int width, height;
        std::vector<std::pair<int, int>> drawn;
    };
    const Case cases[] = {
        {1, 1, {{0, 0}}},
        {1024, 3, {{1023, 0}, {0, 1}, {1023, 2}}},
        {1000, 1000, {{999, 999}}},
        {640, 360, {{0, 0}, {383, 1}, {384, 1}, {639, 359}}},
        {700, 700, {}},
        // Either side of the size from which the storage is mapped from the system.
        {4095, 1, {{0, 0}, {4094, 0}}},
        {4096, 1, {{0, 0}, {4095, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        auto bitmap = rt::make<BitmapData>(c.width, c.height, true, 0);
        uint32_t color = 0xFF102030;
        for (const auto& [x, y] : c.drawn) bitmap->setPixel32(x, y, color += 0x010101);
        const auto copy = bitmap->clone();
        bitmap = nullptr;
        const auto again = rt::make<BitmapData>(c.width, c.height, true, 0);
        int differences = 0, blankAgain = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                uint32_t expected = 0, n = 0;
                for (const auto& [dx, dy] : c.drawn) {
                    ++n;
                    if (dx == x && dy == y) expected = 0xFF102030 + n * 0x010101;
                }
                differences += copy->getPixel32(x, y) != expected;
                blankAgain += again->getPixel32(x, y) == 0;
            }
        EXPECT_EQ(differences, 0);
        EXPECT_EQ(blankAgain, c.width * c.height);
    }
}

TEST(BitmapDataTest, DrawMapsSourcePixelsThroughTheMatrix) {
    // A 2 × 1 source: red then blue.
    BitmapData source(2, 1, true, 0);
    source.setPixel32(0, 0, 0xFFFF0000);
    source.setPixel32(1, 0, 0xFF0000FF);
    struct Case {
        const char* what;
        Matrix matrix;
        int x, y;
        uint32_t want;
    };
    Matrix turned;
    turned.rotate(M_PI / 2);  // clockwise on screen: source x runs down
    turned.translate(2, 0);
    const Case cases[] = {
        {"translated red", {1, 0, 0, 1, 1, 2}, 1, 2, 0xFFFF0000},
        {"translated blue", {1, 0, 0, 1, 1, 2}, 2, 2, 0xFF0000FF},
        {"left uncovered", {1, 0, 0, 1, 1, 2}, 0, 2, 0xFF00FF00},
        {"turned red", turned, 1, 0, 0xFFFF0000},
        {"turned blue", turned, 1, 1, 0xFF0000FF},
        {"scaled blue", {2, 0, 0, 2, 0, 0}, 3, 1, 0xFF0000FF},
        {"past the edge", {1, 0, 0, 1, 3, 0}, 3, 0, 0xFFFF0000},
        {"singular draws nothing", {0, 0, 0, 0, 0, 0}, 0, 0, 0xFF00FF00},
        {"not finite draws nothing", {1, 0, 0, 1, NAN, 0}, 0, 0, 0xFF00FF00},
    };
    for (const Case& c : cases) {
        BitmapData dest(4, 4, true, 0xFF00FF00);
        dest.draw(source, c.matrix);
        EXPECT_EQ(dest.getPixel32(c.x, c.y), c.want) << c.what;
    }
}

TEST(BitmapDataTest, DrawCompositesAndSmooths) {
    BitmapData half(1, 1, true, 0x80FF0000);
    BitmapData dest(1, 1, true, 0xFF00FF00);
    dest.draw(half, {});
    EXPECT_EQ(dest.getPixel32(0, 0), 0xFF807F00u);  // half red over green, as copyPixels merges

    // Half a pixel to the right: the nearest texel, or with smoothing the mean of two.
    BitmapData source(2, 1, true, 0);
    source.setPixel32(0, 0, 0xFF000000);
    source.setPixel32(1, 0, 0xFFFFFFFF);
    const Matrix shifted{1, 0, 0, 1, 0.5, 0};
    BitmapData sharp(3, 1, true, 0), smooth(3, 1, true, 0);
    sharp.draw(source, shifted, false);
    smooth.draw(source, shifted, true);
    EXPECT_EQ(sharp.getPixel32(1, 0), 0xFFFFFFFFu);  // the centre lands on the second texel
    EXPECT_EQ(smooth.getPixel32(1, 0), 0xFF808080u);
    EXPECT_EQ(smooth.getPixel32(0, 0) >> 24, 0x80u);  // the left edge fades out

    const uint64_t before = dest.version();
    dest.draw(BitmapData(0, 0), {});
    EXPECT_EQ(dest.version(), before);
}
