#include "Arrow.h"

#include <cmath>
#include <numbers>

void arrowPath(cairo_t* cr, int lane, double cx, double cy, double size) {
    // An upward arrow in a unit square, turned for the lane.
    static const double up[][2] = {{0.5, 0.04}, {0.96, 0.5}, {0.68, 0.5}, {0.68, 0.96},
                                    {0.32, 0.96}, {0.32, 0.5}, {0.04, 0.5}};
    static const double turns[] = {-0.5, 1.0, 0.0, 0.5};  // half turns: left, down, up, right
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, turns[lane & 3] * std::numbers::pi);
    cairo_scale(cr, size, size);
    cairo_new_path(cr);
    for (const auto& p : up) cairo_line_to(cr, p[0] - 0.5, p[1] - 0.5);
    cairo_close_path(cr);
    cairo_restore(cr);
}
