/*
 * Fills the current clip with a two-stop linear gradient; the context holds its own reference to
 * the pattern, so the local one is released here.
 */
#include "Paint.h"

void paintGradient(cairo_t* cr, double x0, double y0, double x1, double y1, Colour from, Colour to) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    cairo_pattern_add_color_stop_rgb(p, 0, from.r, from.g, from.b);
    cairo_pattern_add_color_stop_rgb(p, 1, to.r, to.g, to.b);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
}
