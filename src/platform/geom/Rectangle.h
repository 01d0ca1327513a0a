/*
 * Plain point and rectangle values, the rectangle kept as a corner and a size, with its far edges
 * computed on demand.
 */
#pragma once

#include <algorithm>

namespace platform {

struct Point {
    double x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

struct Rectangle {
    double x = 0, y = 0, width = 0, height = 0;

    double right() const { return x + width; }
    double bottom() const { return y + height; }
    bool isEmpty() const { return width <= 0 || height <= 0; }
    // The right and bottom edges are outside, so a point on a shared border belongs to one
    // neighbour only.
    bool contains(double px, double py) const { return px >= x && py >= y && px < right() && py < bottom(); }
    Rectangle intersection(const Rectangle& o) const {
        const double l = std::max(x, o.x), t = std::max(y, o.y);
        const double r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
        // Rectangles that merely touch give an all-zero result, never a negative size.
        return r <= l || b <= t ? Rectangle() : Rectangle{l, t, r - l, b - t};
    }
    bool operator==(const Rectangle&) const = default;
};

}  // namespace platform
