#pragma once

#include <cairo.h>

// The note arrow of one lane (0 left, 1 down, 2 up, 3 right) as a path centred on (cx, cy),
// `size` pixels across.
void arrowPath(cairo_t* cr, int lane, double cx, double cy, double size);

// Note art is drawn in palette weights, not colours: the palette shader paints the red channel
// with the lane's main colour, green with its highlight and blue with its outline.
namespace weight {
inline void fill(cairo_t* cr, double alpha = 1) { cairo_set_source_rgba(cr, 1, 0, 0, alpha); }
inline void highlight(cairo_t* cr, double alpha = 1) { cairo_set_source_rgba(cr, 0, 1, 0, alpha); }
inline void outline(cairo_t* cr, double alpha = 1) { cairo_set_source_rgba(cr, 0, 0, 1, alpha); }
}  // namespace weight
