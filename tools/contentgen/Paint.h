#pragma once

#include <cairo.h>

struct Colour {
    double r, g, b;
};

// Paints the whole clip with a linear gradient from `from` at (x0, y0) to `to` at (x1, y1).
void paintGradient(cairo_t* cr, double x0, double y0, double x1, double y1, Colour from, Colour to);
