/*
 * Draws each picture from geometry and arithmetic onto a fresh Canvas and returns it. Colours are
 * 0xAARRGGBB; the colour helpers work on bare 0xRRGGBB, and the alpha byte is added at the drawing
 * call. The pad sheet and its text listing both read one table of frames, which keeps their
 * coordinates alike. The transition sheets share one loop that puts a test function to every
 * pixel, while the soft pictures compute an alpha from each pixel's position.
 */
#include "Pictures.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Pictures {

namespace {

// The emblem's polygons in a 100 × 100 square, with their colours (the lower-left one apart).
struct Piece {
    uint32_t rgb;
    std::vector<double> points;
};
std::vector<Piece> emblemPieces(uint32_t bottomLeft) {
    return {
        {0x00B922, {50, 13, 51, 13, 87, 50, 87, 51, 51, 87, 50, 87, 13, 51, 13, 50}},
        {0xFFC132, {0, 0, 25, 0, 50, 13, 13, 50, 0, 25}},
        {0xF5274E, {100, 0, 75, 0, 51, 13, 87, 50, 100, 25}},
        {bottomLeft, {0, 100, 25, 100, 50, 87, 13, 51, 0, 75}},
        {0x04CDFB, {100, 100, 75, 100, 51, 87, 87, 51, 100, 75}},
    };
}

struct Frame {
    const char* name;
    int x, y, w, h;
};
// Button frames are 132 wide, three 44-pixel pictures side by side, with one pixel between
// neighbouring frames: columns start at 0, 133 and 266. The lowest frames end at 138 + 45 = 183,
// the canvas height in virtualPad, so the two must change together.
constexpr Frame kPadFrames[] = {
    {"base", 266, 46, 84, 84}, {"thumb", 266, 131, 52, 52}, {"a", 0, 0, 132, 45},
    {"b", 0, 46, 132, 45},     {"c", 0, 92, 132, 45},       {"down", 0, 138, 132, 45},
    {"left", 133, 0, 132, 45}, {"right", 133, 46, 132, 45}, {"up", 133, 92, 132, 45},
    {"x", 266, 0, 132, 45},    {"y", 133, 138, 132, 45},
};

// 5 × 7 letters, one row a string, '#' set.
const char* const kLetterA[7] = {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"};
const char* const kLetterB[7] = {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."};
const char* const kLetterC[7] = {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."};
const char* const kLetterX[7] = {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"};
const char* const kLetterY[7] = {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."};

// Moves each channel the given share of the way to 255: 0x80 with 0.35 gives 128 + 127 × 0.35 =
// 172.45, so 172. An amount from 0 to 1 keeps channels within 8 bits, as joining them with OR
// needs.
uint32_t lighter(uint32_t rgb, double amount) {
    auto ch = [&](int shift) {
        const double v = (rgb >> shift) & 0xFF;
        return uint32_t(std::lround(v + (255 - v) * amount)) << shift;
    };
    return ch(16) | ch(8) | ch(0);
}
uint32_t darker(uint32_t rgb, double amount) {
    auto ch = [&](int shift) { return uint32_t(std::lround(((rgb >> shift) & 0xFF) * (1 - amount))) << shift; };
    return ch(16) | ch(8) | ch(0);
}

// One 44 × 45 button picture at (x, y): a rounded face with a dark rim and its mark.
void padButton(Canvas& c, int x, int y, uint32_t rgb, const char* const* letter, int arrow) {
    const double cx = x + 22, cy = y + 22.5, r = 20;
    c.fillDisc(cx, cy, r + 1.5, 0xFF000000 | darker(rgb, 0.6));
    c.fillDisc(cx, cy, r, 0xFF000000 | rgb);
    const uint32_t mark = 0xFFFFFFFF;
    if (letter) {
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col)
                if (letter[row][col] == '#') c.fillRect(x + 15 + col * 3, y + 12 + row * 3, 3, 3, mark);
        return;
    }
    // Arrow head: 0 up, 1 down, 2 left, 3 right.
    std::vector<double> tri = {0, -9, 9, 6, -9, 6};
    // The triangle starts with its tip up at (0, -9). Negating y moves the tip to (0, 9), swapping
    // the axes to (-9, 0), and swapping then negating x to (9, 0).
    for (size_t i = 0; i < tri.size(); i += 2) {
        double px = tri[i], py = tri[i + 1];
        if (arrow == 1) py = -py;
        if (arrow == 2) std::swap(px, py);
        if (arrow == 3) std::swap(px, py), px = -px;
        tri[i] = px + cx, tri[i + 1] = py + cy;
    }
    c.fillPolygon(tri, mark);
}

}  // namespace

Canvas emblem(int size, uint32_t bottomLeft) {
    Canvas c(size, size);
    for (const Piece& p : emblemPieces(bottomLeft)) c.fillPolygon(p.points, 0xFF000000 | p.rgb, size / 100.0);
    return c;
}

Canvas button() {
    Canvas c(80, 60, 0xFF000000);
    const uint32_t faces[3] = {0xFFC0C0C0, 0xFFE0E0E0, 0xFF909090};  // normal, highlighted, pressed
    for (int i = 0; i < 3; ++i) c.fillRect(1, i * 20 + 1, 78, 18, faces[i]);
    return c;
}

Canvas transitionTiles(bool (*inside)(int, double, double)) {
    Canvas c(17 * 32, 32);
    // Offsets are taken at pixel centres, so they run from -15.5 to 15.5 and are never zero, which
    // keeps the shapes symmetrical.
    for (int t = 0; t <= 16; ++t)
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                if (inside(t, x + 0.5 - 16, y + 0.5 - 16)) c.set(t * 32 + x, y, 0xFFFFFFFF);
    return c;
}

// The disc of each frame by its squared radius: radius 9 in frame 5, 16 to 18 in frames 9 to 11,
// the frame's corners filled last.
bool circleTile(int t, double dx, double dy) {
    // No sum of squares reaches -1, so frame 0 is empty. 0.5 takes in the four middle pixels, and
    // 480.5 is 15.5² + 15.5², the corner pixels' exact value, so frame 16 needs the <= to be full.
    static constexpr double radiusSquared[17] = {-1,    0.5,   6.5,   20.5,  44.5,  78.5,  116.5, 166.5, 228.5,
                                                 254.5, 288.5, 320.5, 350.5, 396.5, 422.5, 450.5, 480.5};
    return dx * dx + dy * dy <= radiusSquared[t];
}
bool diamondTile(int t, double dx, double dy) { return std::abs(dx) + std::abs(dy) < 2 * t; }
bool squareTile(int t, double dx, double dy) { return std::abs(dx) < t && std::abs(dy) < t; }

Canvas diagonalGradient() {
    Canvas c(318, 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 318; ++x) {
            // Alpha is 255 up to x + y = 254, then drops by 4 a step: 3 at 317, and from 318 on a
            // negative value that must be clamped before the cast to unsigned.
            const int alpha = std::clamp(255 - 4 * (x + y - 254), 0, 255);
            c.set(x, y, (uint32_t(alpha) << 24) | 0xFFFFFF);
        }
    return c;
}

Canvas virtualPad() {
    Canvas c(399, 183);
    struct Button {
        const char* frame;
        uint32_t rgb;
        const char* const* letter;
        int arrow;
    };
    const Button buttons[] = {
        {"a", 0xD83030, kLetterA, -1}, {"b", 0xE0C020, kLetterB, -1}, {"c", 0x20C8D0, kLetterC, -1},
        {"x", 0x3050E0, kLetterX, -1}, {"y", 0x30B040, kLetterY, -1}, {"up", 0x808080, nullptr, 0},
        {"down", 0x808080, nullptr, 1}, {"left", 0x808080, nullptr, 2}, {"right", 0x808080, nullptr, 3},
    };
    for (const Button& b : buttons) {
        // The result is dereferenced without a check against the end, so each name in the buttons
        // table must also stand in kPadFrames.
        const Frame& f = *std::find_if(std::begin(kPadFrames), std::end(kPadFrames),
                                       [&](const Frame& fr) { return std::string(fr.name) == b.frame; });
        padButton(c, f.x, f.y, b.rgb, b.letter, b.arrow);                        // normal
        padButton(c, f.x + 44, f.y, lighter(b.rgb, 0.35), b.letter, b.arrow);    // lighter
        padButton(c, f.x + 88, f.y, darker(b.rgb, 0.35), b.letter, b.arrow);     // pressed
    }
    c.fillDisc(266 + 42, 46 + 42, 42, 0xC0202020);
    c.fillDisc(266 + 26, 131 + 26, 26, 0xE0303030);
    return c;
}

std::string virtualPadFrames() {
    std::string text;
    for (const Frame& f : kPadFrames)
        text += std::string(f.name) + " = " + std::to_string(f.x) + " " + std::to_string(f.y) + " " +
                std::to_string(f.w) + " " + std::to_string(f.h) + "\n";
    return text;
}

Canvas logoLight() {
    Canvas c(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const double d = std::hypot(x + 0.5 - 32, y + 0.5 - 32) / 26.0;
            // Halfway out, (1 - 0.5)² × 255 gives an alpha of 64. Without the d >= 1 case the
            // square would grow again past radius 26 and tint the corners.
            const double a = d >= 1 ? 0 : (1 - d) * (1 - d);
            c.set(x, y, (uint32_t(std::lround(a * 255)) << 24) | 0x006EA1);
        }
    return c;
}

Canvas logoCorners() {
    Canvas c(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const double d = std::hypot(x + 0.5 - 32, y + 0.5 - 32) - 20;
            // The d <= 0 case also keeps a negative base from pow, which would give NaN with the
            // exponent 2.1. The corner pixels, about 44.5 from the middle, get an alpha of 196.
            const double a = d <= 0 ? 0 : std::min(224.0, 0.2357 * std::pow(d, 2.1));
            c.set(x, y, uint32_t(std::lround(a)) << 24);
        }
    return c;
}

Canvas cursor() {
    const std::vector<double> arrow = {0, 0, 0, 22, 5, 17, 9, 26, 12, 25, 8, 16, 15, 16};
    Canvas c(24, 32);
    c.fillPolygon(arrow, 0x80000000, 1, 2, 2);  // shadow down and to the right
    // The edge test reads this separate mask because c already holds the shadow, whose alpha of
    // 0x80 would pass as part of the arrow, and because c changes during the loop.
    Canvas shape(24, 32);
    shape.fillPolygon(arrow, 0xFFFFFFFF);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 24; ++x) {
            if ((shape.get(x, y) >> 24) < 128) continue;
            const bool edge = (shape.get(x - 1, y) >> 24) < 128 || (shape.get(x + 1, y) >> 24) < 128 ||
                              (shape.get(x, y - 1) >> 24) < 128 || (shape.get(x, y + 1) >> 24) < 128 ||
                              x == 0 || y == 0;
            // Row 0 gives 160 + 95 = 255 and row 13 gives 160 + 47 = 207; the max stops the grey
            // at 160 from row 26 down.
            const uint32_t grey = 0xA0 + uint32_t(0x5F * std::max(0.0, 1 - y / 26.0));  // white at the tip
            c.set(x, y, edge ? 0xFF202020 : 0xFF000000 | grey << 16 | grey << 8 | grey);
        }
    return c;
}

}  // namespace Pictures
