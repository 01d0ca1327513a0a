/*
 * Paints round medals on square PNG pictures and writes one for each entry of a small table, plus
 * a grey one with a question mark. writeAchievementIcons supplies id, mark and colour, while medal
 * does the drawing, so the icons differ in nothing but those values. One FontFace is built first
 * and shared by the drawing callbacks.
 */
#include "Achievements.h"

#include <numbers>

#include "Lettering.h"
#include "Sheet.h"

namespace {

constexpr int kSize = 150;

// A round medal in the achievement's colour with a short mark on it.
void medal(cairo_t* cr, const FontFace& font, Colour colour, const std::string& mark) {
    // The radius is 75 - 6 = 69. The 8-pixel outline lies half outside it and reaches 73, so it is
    // not cut at the edge.
    cairo_arc(cr, kSize / 2.0, kSize / 2.0, kSize / 2.0 - 6, 0, 2 * std::numbers::pi);
    cairo_set_source_rgb(cr, colour.r, colour.g, colour.b);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 8);
    cairo_set_source_rgb(cr, 0.08, 0.05, 0.12);
    cairo_stroke(cr);
    const Lettering word{mark, 54, {1, 1, 1}};
    int width, height;
    letteringSize(font, word, width, height);
    drawLettering(cr, font, (kSize - width) / 2.0, (kSize - height) / 2.0, word);
}

}  // namespace

void writeAchievementIcons(const Context& context) {
    const FontFace font(context.boldFont);
    const struct {
        const char* id;
        const char* mark;
        Colour colour;
    } icons[] = {
        {"late_night_play", "Zz", {0.25, 0.2, 0.55}}, {"ur_bad", ":(", {0.55, 0.25, 0.25}}, {"ur_good", "100", {0.9, 0.7, 0.2}},
        {"oversinging", "10s", {0.3, 0.55, 0.8}},     {"hype", "!!", {0.9, 0.4, 0.2}},      {"two_keys", "2", {0.3, 0.65, 0.4}},
        {"toastie", "T", {0.7, 0.5, 0.3}},            {"quibb_easter_egg", "<3", {0.9, 0.45, 0.7}},
    };
    for (const auto& icon : icons)
        writePicture(context.out, std::string("shared/images/achievements/") + icon.id + ".png", kSize, kSize,
                     [&](cairo_t* cr) { medal(cr, font, icon.colour, icon.mark); });
    writePicture(context.out, "shared/images/unknownMod.png", kSize, kSize,
                 [&](cairo_t* cr) { medal(cr, font, {0.5, 0.5, 0.55}, "?"); });
}
