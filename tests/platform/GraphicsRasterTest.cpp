/*
 * Renders recorded Graphics commands into a BitmapData and checks single pixels of the result,
 * without the GL fixture. A test records shapes, passes them to BitmapData::draw with the matrix,
 * colour transform, clip or blend mode under test, and reads the bitmap back. Expected colours are
 * straight ARGB, as getPixel32 returns them. Apart from the middle of a gradient they are compared
 * exactly, so a change in rounding, or in which pixel centres an edge takes, fails here. The last
 * test draws nothing and covers byte export and channel copies.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/display/BitmapData.h"
#include "platform/display/Graphics.h"

using namespace platform;

namespace {

// An expected pixel: its position and the exact straight ARGB value it must read as.
struct Probe {
    int x, y;
    uint32_t argb;
};

void expectPixels(const BitmapData& bitmap, std::initializer_list<Probe> probes, const char* what) {
    for (const Probe& p : probes)
        EXPECT_EQ(bitmap.getPixel32(p.x, p.y), p.argb) << what << " at " << p.x << "," << p.y << std::hex;
}

}  // namespace

// Each shape drawn on a 20 × 20 transparent bitmap: pixels inside, outside and on the outline.
TEST(GraphicsRasterTest, ShapesFillAndOutlineWhereDrawn) {
    // O is the value the bitmap starts with, so a probe for O means that the shape left the pixel
    // untouched.
    constexpr uint32_t R = 0xFFFF0000, B = 0xFF0000FF, O = 0;
    struct Case {
        const char* name;
        void (*record)(Graphics&);
        // The list refers to an array that lives as long as `cases`. A Case copied out of it would
        // still point there, so keep the table alive while its probes are used.
        std::initializer_list<Probe> probes;
    };
    // Probes follow pixel centres. The rect at 2 with width 4 spans 2 to 6, so pixel 5 (centre
    // 5.5) is in and pixel 6 is out. The 3-wide polyline at y = 10 spans 8.5 to 11.5: centres on
    // both edges, of which row 8 is taken and row 11 is not. Pixel (2, 2) of the round rect is
    // filled only if 12 is the corner's diameter, not its radius. The curve's middle is at y =
    // 18/4 - 2/2 + 18/4 = 8, far from its control point at -2.
    const Case cases[] = {
        {"rect fill", [](Graphics& g) { g.beginFill(0xFF0000); g.drawRect(2, 3, 4, 5); },
         {{2, 3, R}, {5, 7, R}, {6, 7, O}, {5, 8, O}, {1, 3, O}}},
        {"circle fill", [](Graphics& g) { g.beginFill(0xFF0000); g.drawCircle(10, 10, 5); },
         {{10, 10, R}, {6, 10, R}, {13, 10, R}, {10, 5, R}, {4, 10, O}, {15, 10, O}, {14, 14, O}}},
        {"ellipse fill", [](Graphics& g) { g.beginFill(0xFF0000); g.drawEllipse(0, 5, 20, 10); },
         {{1, 10, R}, {18, 10, R}, {10, 5, R}, {10, 4, O}, {10, 15, O}, {0, 5, O}}},
        {"round rect corners cut", [](Graphics& g) { g.beginFill(0xFF0000); g.drawRoundRect(0, 0, 20, 20, 12); },
         {{0, 0, O}, {19, 19, O}, {0, 10, R}, {10, 0, R}, {2, 2, R}}},
        {"complex round rect", [](Graphics& g) { g.beginFill(0xFF0000); g.drawRoundRectComplex(0, 0, 20, 20, 8, 0, 0, 0); },
         {{0, 0, O}, {19, 0, R}, {0, 19, R}, {19, 19, R}}},
        {"outline only", [](Graphics& g) { g.lineStyle(2, 0x0000FF); g.drawRect(4, 4, 10, 10); },
         {{4, 8, B}, {3, 8, B}, {8, 8, O}, {13, 8, B}, {14, 8, B}, {8, 4, B}, {1, 8, O}}},
        {"fill under outline", [](Graphics& g) { g.lineStyle(2, 0x0000FF); g.beginFill(0xFF0000); g.drawRect(4, 4, 10, 10); },
         {{8, 8, R}, {4, 8, B}, {8, 13, B}}},
        {"open polyline", [](Graphics& g) { g.lineStyle(3, 0x0000FF); g.moveTo(2, 10); g.lineTo(18, 10); },
         {{2, 10, B}, {10, 8, B}, {10, 10, B}, {10, 11, O}, {10, 7, O}}},
        {"curve bends toward control", [](Graphics& g) { g.lineStyle(3, 0x0000FF); g.moveTo(0, 18); g.curveTo(10, -2, 19, 18); },
         {{10, 8, B}, {10, 15, O}, {0, 18, B}}},
        {"filled path closes itself", [](Graphics& g) { g.beginFill(0xFF0000); g.moveTo(0, 0); g.lineTo(20, 0); g.lineTo(0, 20); g.endFill(); },
         {{2, 2, R}, {17, 1, R}, {18, 18, O}}},
    };
    for (const Case& c : cases) {
        // A new Graphics and bitmap for each case, so no fill, line style or pixel carries over
        // from the one before.
        Graphics g;
        c.record(g);
        BitmapData bitmap(20, 20, true, 0);
        bitmap.draw(g);
        expectPixels(bitmap, c.probes, c.name);
    }
}

// The two segments overlap around (10, 2). Blended one after the other, half-transparent black
// would darken the white there twice, to about a quarter instead of a half, so the corner is
// compared with (6, 2), which only the first segment crosses.
TEST(GraphicsRasterTest, TranslucentOutlineJoinsBlendOnceAndClipKeepsOutside) {
    Graphics g;
    g.lineStyle(3, 0x000000, 0.5);
    g.moveTo(2, 2);
    g.lineTo(10, 2);
    g.lineTo(10, 10);
    BitmapData bitmap(16, 16, false, 0xFFFFFFFF);
    bitmap.draw(g);
    EXPECT_EQ(bitmap.getPixel32(10, 2), bitmap.getPixel32(6, 2));  // the corner is not darker

    Graphics fill;
    fill.beginFill(0x00FF00);
    fill.drawRect(0, 0, 16, 16);
    // Covers pixels 4 to 7 in both directions; the probes take the first and last pixel inside and
    // a neighbour just outside.
    const Rectangle clip{4, 4, 4, 4};
    BitmapData clipped(16, 16, true, 0);
    clipped.draw(fill, {}, nullptr, &clip);
    expectPixels(clipped, {{4, 4, 0xFF00FF00}, {7, 7, 0xFF00FF00}, {3, 4, 0}, {8, 8, 0}}, "clip");
}

TEST(GraphicsRasterTest, MatrixAndColorTransformApply) {
    Graphics g;
    g.beginFill(0xFFFFFF);
    g.drawRect(0, 0, 2, 2);
    BitmapData bitmap(10, 10, true, 0);
    Matrix m;
    // The order matters: scaling first puts the 2 × 2 square at 4 to 8, while translating first
    // would double the offset too and start it at 8.
    m.scale(2, 2);
    m.translate(4, 4);
    ColorTransform ct;
    ct.greenMultiplier = 0;
    ct.blueMultiplier = 0;
    bitmap.draw(g, m, &ct);
    expectPixels(bitmap, {{4, 4, 0xFFFF0000}, {7, 7, 0xFFFF0000}, {3, 4, 0}, {8, 8, 0}}, "scaled red");
}

// Each mode on a grey opaque pixel (premultiplied 0xFF808080) with a half-transparent red source:
// the same equations as the GL renderer's.
TEST(GraphicsRasterTest, BlendModesCombineWithTheTarget) {
    struct Case {
        BlendMode mode;
        uint32_t expected;
    };
    // With source alpha 128/255, NORMAL gives red 128 + 128 × 127/255 = 0xC0 and green 0x40. The
    // results are read back unpremultiplied, which shows once the target's alpha drops: ERASE
    // leaves about 64 at alpha 127, read as 0x81, and SUBTRACT leaves green 128 at alpha 127,
    // which clamps to 0xFF.
    const Case cases[] = {
        {BlendMode::NORMAL, 0xFFC04040},   {BlendMode::ADD, 0xFFFF8080},      {BlendMode::MULTIPLY, 0xFF804040},
        {BlendMode::SCREEN, 0xFFC08080},   {BlendMode::SUBTRACT, 0x7F00FFFF}, {BlendMode::LIGHTEN, 0xFF808080},
        {BlendMode::ERASE, 0x7F818181},    {BlendMode::ALPHA, 0x80808080},    {BlendMode::OVERLAY, 0xFFC04040},
    };
    for (const Case& c : cases) {
        Graphics g;
        g.beginFill(0xFF0000, 128 / 255.0);
        g.drawRect(0, 0, 2, 2);
        BitmapData bitmap(2, 2, true, 0xFF808080);
        bitmap.draw(g, {}, nullptr, nullptr, false, c.mode);
        EXPECT_EQ(bitmap.getPixel32(1, 1), c.expected) << blendModeName(c.mode) << std::hex << " "
                                                       << bitmap.getPixel32(1, 1);
    }
    // A command's own mode wins over the draw's.
    Graphics g;
    g.overrideBlendMode(BlendMode::ADD);
    g.beginFill(0xFF0000);
    g.drawRect(0, 0, 2, 2);
    BitmapData bitmap(2, 2, true, 0xFF808080);
    bitmap.draw(g, {}, nullptr, nullptr, false, BlendMode::MULTIPLY);
    // ADD saturates red and keeps green and blue at 0x80; MULTIPLY would have given 0xFF800000.
    EXPECT_EQ(bitmap.getPixel32(0, 0), 0xFFFF8080);
}

// A pixel centre exactly on the edge that two triangles share belongs to one of them: a thin
// diagonal outline has no holes.
TEST(GraphicsRasterTest, SharedEdgesLeaveNoGaps) {
    Graphics g;
    g.lineStyle(1, 0xFF0000);
    g.moveTo(15.5, 1.5);
    g.lineTo(1.5, 15.5);
    BitmapData bitmap(20, 20, true, 0);
    bitmap.draw(g);
    // The line runs along x + y = 17, and so do the centres of the pixels (i, 16 - i). The two
    // pixels centred on its end points, i = 1 and i = 15, are left out.
    for (int i = 2; i < 15; ++i) EXPECT_EQ(bitmap.getPixel32(i, 17 - i - 1), 0xFFFF0000u) << i;
}

// Ramps: ratio ends, the middle of two stops, padding, the box's orientation, alphas and
// linear-light mixing.
TEST(GraphicsRasterTest, LinearGradientFollowsStopsAndBox) {
    const uint32_t colors[] = {0xFF0000, 0x0000FF};
    const double alphas[] = {1, 1};
    const int32_t ratios[] = {0, 255};
    struct Case {
        bool vertical, linear;
        Probe first, last;
        int middleX, middleY;
        uint32_t middle;
    };
    // Pixel 128 has its centre at 128.5/256 of the ramp, just past the middle, hence 0x7F red and
    // 0x80 blue. Mixed in linear light, the same halves encode to about 0xBB.
    const Case cases[] = {
        {false, false, {0, 0, 0xFFFF0000}, {255, 0, 0xFF0000FF}, 128, 0, 0xFF7F0080},
        {true, false, {0, 0, 0xFFFF0000}, {0, 255, 0xFF0000FF}, 0, 128, 0xFF7F0080},
        {false, true, {0, 0, 0xFFFF0000}, {255, 0, 0xFF0000FF}, 128, 0, 0xFFBB00BC},
    };
    for (const Case& c : cases) {
        // The box of createGradientBox(256, 256, angle, 0, 0).
        const double angle = c.vertical ? M_PI / 2 : 0;
        // Scales a gradient square 1638.4 units wide to 256 pixels: 819.2 × s = 128, so with the
        // offset of 128 the ramp runs from 0 to 256. At a quarter turn its x axis points down the
        // bitmap.
        const double s = 256 / 1638.4;
        const Matrix box{std::cos(angle) * s, std::sin(angle) * s, -std::sin(angle) * s, std::cos(angle) * s, 128, 128};
        Graphics g;
        g.beginGradientFill(colors, alphas, ratios, &box, c.linear);
        g.drawRect(0, 0, 256, 256);
        BitmapData bitmap(256, 256, true, 0);
        bitmap.draw(g);
        // The end pixels lie half a pixel inside the ramp and must still round to the pure stop
        // colours; the middle is allowed 2 per channel.
        expectPixels(bitmap, {c.first, c.last}, c.vertical ? "vertical" : "horizontal");
        const uint32_t mid = bitmap.getPixel32(c.middleX, c.middleY);
        for (int shift : {16, 8, 0})
            EXPECT_NEAR(int((mid >> shift) & 0xFF), int((c.middle >> shift) & 0xFF), 2) << std::hex << mid;
    }
}

TEST(GraphicsRasterTest, GetPixelsAndCopyChannel) {
    BitmapData bitmap(3, 2, true, 0);
    bitmap.setPixel32(1, 0, 0x80FF0000);
    bitmap.setPixel32(2, 1, 0xFF102030);
    std::vector<uint8_t> bytes;
    bitmap.getPixels({1, 0, 2, 2}, bytes);
    // Four bytes a pixel in A, R, G, B order, row by row within the rectangle: (1, 0), (2, 0), (1,
    // 1), (2, 1).
    const std::vector<uint8_t> expected = {0x80, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0x10, 0x20, 0x30};
    EXPECT_EQ(bytes, expected);

    BitmapData mask(2, 2, true, 0);
    mask.setPixel32(0, 0, 0x40000000);
    BitmapData target(2, 2, true, 0xFF00FF00);
    target.copyChannel(mask, mask.rect(), {0, 0}, BitmapData::ALPHA, BitmapData::ALPHA);
    EXPECT_EQ(target.getPixel32(0, 0) >> 24, 0x40u);
    // The mask's alpha is 0 here, and a pixel left fully transparent reads as 0, its green gone as
    // well.
    EXPECT_EQ(target.getPixel32(1, 1), 0u);
    BitmapData opaque(1, 1, true, 0xFF000000);
    // Takes the red 0x10 of the pixel at (2, 1) into blue; the other channels of the target stay.
    opaque.copyChannel(bitmap, {2, 1, 1, 1}, {0, 0}, BitmapData::RED, BitmapData::BLUE);
    EXPECT_EQ(opaque.getPixel32(0, 0), 0xFF000010u);
}
