/*
 * Writes the play screen's words, digits and bar frames as separate pictures. The words and digits
 * all pass through one lambda, which turns a Word into a Lettering; the bars are plain shapes.
 * Normal and pixel versions share keys and differ in folder, suffix, font size and smoothing.
 */
#include "Hud.h"

#include "Lettering.h"
#include "Sheet.h"

namespace {

// `key` makes the file name and `text` is what gets drawn, so the two can differ.
struct Word {
    std::string key, text;
    Colour fill;
};

// A bar frame: a black border around a hollow middle the bar colours show through.
void writeBar(const Context& context, const std::string& key, int width, int height) {
    writePicture(context.out, "shared/images/" + key + ".png", width, height, [width, height](cairo_t* cr) {
        cairo_rectangle(cr, 0, 0, width, height);
        // The even-odd rule leaves this inner rectangle transparent with 4 pixels of black around
        // it: a 601 by 19 bar has a hollow of 593 by 11.
        cairo_rectangle(cr, 4, 4, width - 8, height - 8);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_fill(cr);
    });
}

}  // namespace

void writeHud(const Context& context) {
    const FontFace font(context.boldFont);
    const auto word = [&](const std::string& path, const Word& w, double size, bool pixel) {
        // `size` is the font size; the picture's own size follows from the word's ink and outline.
        writeLettering(context, font, path, {w.text, size, w.fill, pixel});
    };
    const std::vector<Word> countdown = {{"ready", "READY?", {1, 0.85, 0.3}}, {"set", "SET!", {0.45, 0.85, 1}}, {"go", "GO!", {1, 0.4, 0.55}}};
    const std::vector<Word> ratings = {{"sick", "SICK!!", {0.45, 0.95, 1}},
                                       {"good", "GOOD!", {0.45, 1, 0.45}},
                                       {"bad", "bad", {1, 0.6, 0.3}},
                                       {"shit", "shit", {0.6, 0.5, 0.45}},
                                       {"combo", "COMBO", {1, 1, 1}}};
    for (const Word& w : countdown) word("shared/images/" + w.key + ".png", w, 150, false);
    for (const Word& w : ratings) word("shared/images/" + w.key + ".png", w, 90, false);
    for (int digit = 0; digit <= 9; ++digit) {
        // Digit 7 gives "num7.png" at size 80 and "pixelUI/num7-pixel.png" at size 12.
        const Word w{"num" + std::to_string(digit), std::to_string(digit), {1, 1, 1}};
        word("shared/images/" + w.key + ".png", w, 80, false);
        word("shared/images/pixelUI/" + w.key + "-pixel.png", w, 12, true);
    }
    // Pixel stages: the same words drawn small and unsmoothed; the third count is named "date".
    const std::vector<Word> pixelCountdown = {countdown[0], countdown[1], {"date", "GO!", {1, 0.4, 0.55}}};
    for (const Word& w : pixelCountdown) word("shared/images/pixelUI/" + w.key + "-pixel.png", w, 26, true);
    for (const Word& w : ratings) word("shared/images/pixelUI/" + w.key + "-pixel.png", w, 16, true);
    writeBar(context, "healthBar", 601, 19);
    writeBar(context, "timeBar", 400, 19);
}
