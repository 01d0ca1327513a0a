/*
 * Measures a word, sizes a picture to fit and draws the letters over a thick outline. Measuring
 * and drawing use the same extents and outline width; if one changed alone, words would be cut off
 * or sit off centre.
 */
#include "Lettering.h"

#include <cmath>

#include "Sheet.h"

namespace {

cairo_text_extents_t extents(const FontFace& font, const Lettering& word) {
    // Measuring text needs a context, so a one pixel surface stands in; nothing is drawn on it.
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(scratch);
    font.use(cr, word.size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, word.text.c_str(), &e);
    cairo_destroy(cr);
    cairo_surface_destroy(scratch);
    return e;
}

// The margin on each side of the ink: 21 pixels at size 150.
double outline(const Lettering& word) { return word.size * 0.14; }

}  // namespace

void letteringSize(const FontFace& font, const Lettering& word, int& width, int& height) {
    const cairo_text_extents_t e = extents(font, word);
    width = int(std::ceil(e.width + 2 * outline(word)));
    height = int(std::ceil(e.height + 2 * outline(word)));
}

void drawLettering(cairo_t* cr, const FontFace& font, double x, double y, const Lettering& word) {
    const cairo_text_extents_t e = extents(font, word);
    cairo_save(cr);
    if (word.pixel) {
        // This setting covers shapes, the font options cover glyphs. The final restore undoes
        // both.
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_NONE);
        cairo_set_font_options(cr, options);
        cairo_font_options_destroy(options);
    }
    // (x, y) is the outline's corner. Subtracting the bearings moves the ink there: with y_bearing
    // -36 the baseline drops by 36.
    cairo_translate(cr, x + outline(word) - e.x_bearing, y + outline(word) - e.y_bearing);
    font.use(cr, word.size);
    cairo_text_path(cr, word.text.c_str());
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Half of the stroke falls inside the letters, so it is twice the margin wide and the fill
    // comes afterwards to cover that half.
    cairo_set_line_width(cr, outline(word) * 2);
    cairo_set_source_rgb(cr, 0.08, 0.05, 0.12);
    cairo_stroke_preserve(cr);
    cairo_set_source_rgb(cr, word.fill.r, word.fill.g, word.fill.b);
    cairo_fill(cr);
    cairo_restore(cr);
}

void writeLettering(const Context& context, const FontFace& font, const std::string& pngPath, const Lettering& word) {
    int width, height;
    letteringSize(font, word, width, height);
    writePicture(context.out, pngPath, width, height, [&](cairo_t* cr) { drawLettering(cr, font, 0, 0, word); });
}
