/*
 * Draws each small icon on a fresh, transparent canvas and returns it by value, so the pictures
 * share no state and can be made in any order. Most shapes are given in pixel units, where pixel n
 * spans n to n + 1 and its centre lies at n + 0.5. Strokes go through the local line helper and
 * two icons are spelled out as character rows through grid. Within a picture, later shapes paint
 * over earlier ones.
 */
#include "DebuggerPictures.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace DebuggerPictures {

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kSoft = 0x80FFFFFF;

// A picture from rows of characters: '#' white, '+' half-transparent white, anything else clear.
Canvas grid(const std::vector<std::string>& rows) {
    // The first row sets the width, so there must be at least one row and no later row may be
    // shorter.
    Canvas c(int(rows[0].size()), int(rows.size()));
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) {
            const char ch = rows[size_t(y)][size_t(x)];
            if (ch == '#') c.set(x, y, kWhite);
            else if (ch == '+') c.set(x, y, kSoft);
        }
    return c;
}

// A one-pixel line between pixel centres, with soft ends where it crosses pixels partly.
void line(Canvas& c, double x0, double y0, double x1, double y1, uint32_t argb = kWhite, double width = 1.0) {
    // Finds the point of the segment nearest to the sample and accepts the sample within half the
    // width of it; comparing squares avoids a root. Clamping t to 0..1 rounds the ends, and a
    // segment of no length becomes a dot.
    const double dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
    c.fillShape(0, 0, c.width(), c.height(), [&](double px, double py) {
        double t = len2 > 0 ? ((px - x0) * dx + (py - y0) * dy) / len2 : 0;
        t = std::fmax(0, std::fmin(1, t));
        const double ex = x0 + t * dx - px, ey = y0 + t * dy - py;
        return ex * ex + ey * ey <= width * width * 0.25;
    }, argb);
}

}  // namespace

Canvas orb() {
    Canvas c(12, 12);
    c.fillPolygon({0, 0, 5, 0, 0, 5}, 0xFFFFD400);     // yellow upper left
    c.fillPolygon({7, 0, 12, 0, 12, 5}, 0xFFE8302C);   // red upper right
    c.fillPolygon({0, 7, 0, 12, 5, 12}, 0xFF3B41FF);   // blue lower left
    c.fillPolygon({12, 7, 12, 12, 7, 12}, 0xFF2ED3E0); // cyan lower right
    // Its upper left edge lies on x + y = 7 while the yellow triangle ends at x + y = 5, so a
    // clear gap stays between the diamond and each corner.
    c.fillPolygon({6, 1, 11, 6, 6, 11, 1, 6}, 0xFF34C94A);  // green diamond
    return c;
}

Canvas drawDebug() {
    Canvas c(11, 11);
    const double f[] = {0.5, 3.5, 7.5, 10.5}, b[] = {3.5, 0.5, 10.5, 7.5};  // front and back squares
    // Each array holds left, top, right and bottom. Coordinates ending in .5 run through pixel
    // centres, so a line of width 1 fills exactly one row or column.
    for (const double* s : {f, b}) {
        line(c, s[0], s[1], s[2], s[1]);
        line(c, s[2], s[1], s[2], s[3]);
        line(c, s[2], s[3], s[0], s[3]);
        line(c, s[0], s[3], s[0], s[1]);
    }
    // The four joining edges lead from each front corner to the same back corner, 3 right and 3
    // up.
    line(c, 0.5, 3.5, 3.5, 0.5);
    line(c, 7.5, 3.5, 10.5, 0.5);
    line(c, 7.5, 10.5, 10.5, 7.5);
    line(c, 0.5, 10.5, 3.5, 7.5);
    return c;
}

Canvas log() {
    Canvas c(11, 11);
    for (int y = 1; y < 11; y += 2) c.fillRect(2, y, 7, 1, kWhite);
    return c;
}

Canvas stats() {
    Canvas c(11, 11);
    const int heights[] = {3, 6, 8};
    // Bars start at x 1, 4 and 7 with one clear column between them. All stand on row 9: height 3
    // covers rows 7 to 9.
    for (int i = 0; i < 3; ++i) c.fillRect(1 + 3 * i, 10 - heights[i], 2, heights[i], kWhite);
    return c;
}

Canvas watch() {
    Canvas c(11, 11);
    c.fillShape(0, 0, 11, 11, [](double x, double y) {
        const double d = std::hypot(x - 4.5, y - 4.5);
        return d >= 2.3 && d <= 3.8;
    }, kWhite);
    // The handle starts about 3.82 from the lens centre, just past the ring's outer radius of 3.8,
    // and its round end of radius 0.9 joins the two.
    line(c, 7.2, 7.2, 10, 10, kWhite, 1.8);
    return c;
}

Canvas bitmapLog() {
    Canvas c(11, 11);
    line(c, 4.5, 6.5, 10.2, 0.8);                  // the handle
    c.fillPolygon({0.5, 10.5, 1, 7, 3, 6, 5, 8, 4, 10}, kWhite);  // the broad tip
    return c;
}

Canvas console() {
    return grid({
        "...........",
        ".+#+.......",
        "..+#+......",
        "...+#+.....",
        "....+#+....",
        ".....+#+...",
        "....+#+....",
        "...+#+.....",
        "..+#+......",
        ".+#+.......",
        "...........",
    });
}

Canvas arrow(bool left) {
    Canvas c(11, 11);
    if (left) c.fillPolygon({0, 5.5, 11, 0, 11, 11}, kWhite);
    else c.fillPolygon({11, 5.5, 0, 0, 0, 11}, kWhite);
    return c;
}

Canvas closeButton() {
    Canvas c(8, 8);
    line(c, 0.8, 0.8, 7.2, 7.2, kWhite, 1.5);
    line(c, 7.2, 0.8, 0.8, 7.2, kWhite, 1.5);
    return c;
}

Canvas interactive() {
    Canvas c(11, 11);
    line(c, 2.5, 8.5, 10, 1, kWhite, 2.2);
    // These two pixels continue the pen's diagonal beyond its lower end. They use set, which
    // replaces the pixel, so the greys stay exact whatever the soft end of the line left there.
    c.set(1, 9, 0xFFC0C0C0);  // light grey at the tip
    c.set(0, 10, 0xFF606060); // dark grey at its point
    return c;
}

Canvas windowHandle() {
    Canvas c(10, 10);
    // The sum x + y is constant along each rising diagonal, so its parity gives stripes parallel
    // to the slanted edge. The edge itself, x + y = 9, is odd and therefore black.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            if (x + y >= 9) c.set(x, y, (x + y) % 2 ? 0xA6000000 : 0xA6FFFFFF);
    return c;
}

Canvas minimize() {
    return grid({
        "#........#",
        ".#......#.",
        "..#.##.#..",
        ".###..###.",
        "..........",
        "..........",
        ".###..###.",
        "..#.##.#..",
        ".#......#.",
        "#........#",
    });
}

Canvas maximize() {
    return grid({
        "###....###",
        "##......##",
        "#.#....#.#",
        "...#..#...",
        "..........",
        "..........",
        "...#..#...",
        "#.#....#.#",
        "##......##",
        "###....###",
    });
}

Canvas cursorCross() {
    Canvas c(11, 11);
    c.fillRect(5, 0, 1, 11, kWhite);
    c.fillRect(0, 5, 11, 1, kWhite);
    return c;
}

Canvas mover() {
    Canvas c(11, 11);
    c.fillRect(5, 1, 1, 9, kWhite);
    c.fillRect(1, 5, 9, 1, kWhite);
    c.fillRect(4, 1, 3, 1, kWhite);
    c.fillRect(4, 9, 3, 1, kWhite);
    c.fillRect(1, 4, 1, 3, kWhite);
    c.fillRect(9, 4, 1, 3, kWhite);
    return c;
}

Canvas eraser() {
    constexpr uint32_t kNearWhite = 0xFFF0F0F0;
    Canvas c(11, 11);
    c.fillPolygon({6, 0.5, 10.5, 5, 7.5, 8, 3, 3.5}, kNearWhite);  // the filled upper half
    // The first corner is repeated at the end to close the outline: five points give four lines,
    // with i at 0, 2, 4 and 6.
    const double outline[] = {3, 3.5, 7.5, 8, 4.5, 10.5, 0.5, 6.5, 3, 3.5};
    for (int i = 0; i + 3 < 10; i += 2) line(c, outline[i], outline[i + 1], outline[i + 2], outline[i + 3], kNearWhite);
    return c;
}

Canvas transform() {
    Canvas c(11, 11);
    line(c, 1.5, 1.5, 9.5, 1.5);
    line(c, 9.5, 1.5, 9.5, 9.5);
    line(c, 9.5, 9.5, 1.5, 9.5);
    line(c, 1.5, 9.5, 1.5, 1.5);
    // Each handle is a 3 × 3 block centred on a corner of the square, such as 8 to 11 around 9.5.
    // The upper left corner gets none.
    c.fillRect(8, 0, 3, 3, kWhite);
    c.fillRect(0, 8, 3, 3, kWhite);
    c.fillRect(8, 8, 3, 3, kWhite);
    return c;
}

Canvas scaleArrow(int direction) {
    Canvas c(10, 10);
    // Any direction other than 0 and 1 draws the diagonal arrow. The straight shafts stop one
    // pixel short of the tips, so their round ends stay inside the heads.
    if (direction == 0) {
        line(c, 5, 1, 5, 9);
        c.fillPolygon({5, 0, 8, 3, 2, 3}, kWhite);
        c.fillPolygon({5, 10, 8, 7, 2, 7}, kWhite);
    } else if (direction == 1) {
        line(c, 1, 5, 9, 5);
        c.fillPolygon({0, 5, 3, 2, 3, 8}, kWhite);
        c.fillPolygon({10, 5, 7, 2, 7, 8}, kWhite);
    } else {
        line(c, 1.5, 1.5, 8.5, 8.5);
        c.fillPolygon({0, 0, 4.5, 0, 0, 4.5}, kWhite);
        c.fillPolygon({10, 10, 5.5, 10, 10, 5.5}, kWhite);
    }
    return c;
}

Canvas rotate() {
    // A hard-edged ring: the one picture stored as 1-bit grey with a transparent level.
    Canvas c(10, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            // Measured from the pixel's centre to the picture's centre and painted whole or not at
            // all. The last condition below leaves the upper right open for the arrowhead.
            const double d = std::hypot(x + 0.5 - 5, y + 0.5 - 5);
            if (d >= 2.6 && d <= 4.2 && !(x >= 5 && y < 4)) c.set(x, y, kWhite);
        }
    // The integer division widens the head every second row: rows 1 and 2 paint only x = 8, rows 3
    // and 4 paint 7 to 9, and row 5 paints 6 to 9, cut off by the picture's edge.
    for (int y = 1; y < 6; ++y)  // the arrowhead on the right side, pointing up
        for (int x = 6; x < 10; ++x)
            if (std::abs(x - 8) <= (y - 1) / 2 + 0) c.set(x, y, kWhite);
    return c;
}

}  // namespace DebuggerPictures
