#include "Hud.h"

#include <cmath>

#include "FontFace.h"
#include "Sheet.h"

namespace {

struct Word {
    std::string key, text;
    double red, green, blue;
};

// A word in bold letters with a thick dark outline, sized to its ink.
void writeWord(const Context& context, const FontFace& font, const std::string& path, const Word& word, double size,
               bool pixel) {
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* measure = cairo_create(scratch);
    font.use(measure, size);
    cairo_text_extents_t e;
    cairo_text_extents(measure, word.text.c_str(), &e);
    cairo_destroy(measure);
    cairo_surface_destroy(scratch);
    const double outline = size * 0.14;
    const int width = int(std::ceil(e.width + 2 * outline)), height = int(std::ceil(e.height + 2 * outline));
    writePicture(context.out, path, width, height, [&](cairo_t* cr) {
        if (pixel) cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        cairo_translate(cr, outline - e.x_bearing, outline - e.y_bearing);
        font.use(cr, size);
        if (pixel) {
            cairo_font_options_t* options = cairo_font_options_create();
            cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_NONE);
            cairo_set_font_options(cr, options);
            cairo_font_options_destroy(options);
        }
        cairo_text_path(cr, word.text.c_str());
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_width(cr, outline * 2);
        cairo_set_source_rgb(cr, 0.08, 0.05, 0.12);
        cairo_stroke_preserve(cr);
        cairo_set_source_rgb(cr, word.red, word.green, word.blue);
        cairo_fill(cr);
    });
}

// A bar frame: a dark rounded border around a hollow middle the bar colours show through.
void writeBar(const Context& context, const std::string& key, int width, int height) {
    writePicture(context.out, "shared/images/" + key + ".png", width, height, [width, height](cairo_t* cr) {
        cairo_rectangle(cr, 0, 0, width, height);
        cairo_rectangle(cr, 4, 4, width - 8, height - 8);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_fill(cr);
    });
}

}  // namespace

void writeHud(const Context& context) {
    const FontFace font(context.boldFont);
    const std::vector<Word> countdown = {{"ready", "READY?", 1, 0.85, 0.3}, {"set", "SET!", 0.45, 0.85, 1}, {"go", "GO!", 1, 0.4, 0.55}};
    const std::vector<Word> ratings = {{"sick", "SICK!!", 0.45, 0.95, 1},
                                       {"good", "GOOD!", 0.45, 1, 0.45},
                                       {"bad", "bad", 1, 0.6, 0.3},
                                       {"shit", "shit", 0.6, 0.5, 0.45},
                                       {"combo", "COMBO", 1, 1, 1}};
    for (const Word& w : countdown) writeWord(context, font, "shared/images/" + w.key + ".png", w, 150, false);
    for (const Word& w : ratings) writeWord(context, font, "shared/images/" + w.key + ".png", w, 90, false);
    for (int digit = 0; digit <= 9; ++digit) {
        const Word w{"num" + std::to_string(digit), std::to_string(digit), 1, 1, 1};
        writeWord(context, font, "shared/images/" + w.key + ".png", w, 80, false);
        writeWord(context, font, "shared/images/pixelUI/" + w.key + "-pixel.png", w, 12, true);
    }
    // Pixel stages: the same words drawn small and unsmoothed; the third count says "date".
    const std::vector<Word> pixelCountdown = {{"ready", "READY?", 1, 0.85, 0.3}, {"set", "SET!", 0.45, 0.85, 1}, {"date", "GO!", 1, 0.4, 0.55}};
    for (const Word& w : pixelCountdown) writeWord(context, font, "shared/images/pixelUI/" + w.key + "-pixel.png", w, 26, true);
    for (const Word& w : ratings) writeWord(context, font, "shared/images/pixelUI/" + w.key + "-pixel.png", w, 16, true);
    writeBar(context, "healthBar", 601, 19);
    writeBar(context, "timeBar", 400, 19);
}
