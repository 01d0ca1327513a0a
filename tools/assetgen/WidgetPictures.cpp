/*
 * Paints each widget as a strip of two equal cells, with the frame number times the cell width as
 * the left edge. Backgrounds go down first and marks on top, so the order of the calls matters.
 * The buttons share one face and one triangle helper, and their pressed frame differs in face
 * colour alone.
 */
#include "WidgetPictures.h"

namespace WidgetPictures {
namespace {

constexpr uint32_t kOutline = 0xFF333333;
constexpr uint32_t kFace = 0xFFD8D8D8;
constexpr uint32_t kPressedFace = 0xFFA8A8A8;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kMark = 0xFF111111;

// A framed button face filling the cell at x0.
void button(Canvas& c, int x0, int w, int h, bool pressed) {
    c.fillRect(x0, 0, w, h, kOutline);
    c.fillRect(x0 + 1, 1, w - 2, h - 2, pressed ? kPressedFace : kFace);
}

// A triangle centred in the cell, pointing up or down.
void triangle(Canvas& c, int x0, int w, int h, bool up) {
    // In an 18-pixel cell half is 4.5, so an upward triangle has its tip at y = 4.5 and its base
    // at 13.5, reaching 6.3 to each side. y grows downwards.
    const double cx = x0 + w / 2.0, cy = h / 2.0, half = h / 4.0;
    const double tip = up ? cy - half : cy + half, base = up ? cy + half : cy - half;
    c.fillPolygon({cx, tip, cx + half * 1.4, base, cx - half * 1.4, base}, kMark);
}

}  // namespace

Canvas checkbox() {
    Canvas c(32, 16);
    for (int frame = 0; frame < 2; ++frame) {
        const int x0 = frame * 16;
        c.fillRect(x0 + 1, 1, 14, 14, kOutline);
        c.fillRect(x0 + 2, 2, 12, 12, kWhite);
    }
    // These points are in sheet coordinates: x from 19 to 29 lies in the second cell, which starts
    // at 16.
    c.fillPolygon({19, 8, 22, 11, 28, 4, 29, 6, 22, 13, 18, 9}, kMark);
    return c;
}

Canvas radio() {
    Canvas c(32, 16);
    for (int frame = 0; frame < 2; ++frame) {
        c.fillDisc(frame * 16 + 8, 8, 7, kOutline);
        c.fillDisc(frame * 16 + 8, 8, 6, kWhite);
    }
    c.fillDisc(24, 8, 3, kMark);
    return c;
}

Canvas arrow(bool up) {
    Canvas c(48, 18);
    for (int frame = 0; frame < 2; ++frame) {
        button(c, frame * 24, 24, 18, frame == 1);
        triangle(c, frame * 24, 24, 18, up);
    }
    return c;
}

Canvas dropdownButton() {
    Canvas c(40, 20);
    for (int frame = 0; frame < 2; ++frame) {
        button(c, frame * 20, 20, 20, frame == 1);
        triangle(c, frame * 20, 20, 20, false);
    }
    return c;
}

Canvas stepper(bool plus) {
    Canvas c(32, 16);
    for (int frame = 0; frame < 2; ++frame) {
        const int x0 = frame * 16;
        button(c, x0, 16, 16, frame == 1);
        // The bars cover rows 7 and 8 and columns 7 and 8 of the cell, so the plus is centred in
        // its 16 pixels.
        c.fillRect(x0 + 4, 7, 8, 2, kMark);
        if (plus) c.fillRect(x0 + 7, 4, 2, 8, kMark);
    }
    return c;
}

}  // namespace WidgetPictures
