/*
 * Draws the retry sign's idle and confirm animations and a spinning knife, and writes them as two
 * sheets. Both sign animations use one drawing routine and differ in glow and scale.
 */
#include "GameOverArt.h"

#include <cmath>

#include "Sheet.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// A rounded sign with a bright rim, filled at `glow` (0 dark, 1 white-hot).
void drawSign(cairo_t* cr, double width, double height, double glow) {
    const double r = height * 0.3, inset = 12;
    // Starts the outline without a line from an earlier point. Each arc then joins itself to the
    // previous one by a straight edge, and closing the path adds the top edge.
    cairo_new_sub_path(cr);
    cairo_arc(cr, width - inset - r, inset + r, r, -kPi / 2, 0);
    cairo_arc(cr, width - inset - r, height - inset - r, r, 0, kPi / 2);
    cairo_arc(cr, inset + r, height - inset - r, r, kPi / 2, kPi);
    cairo_arc(cr, inset + r, inset + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
    // At full glow the fill equals the rim's colour, so the rim melts into the sign.
    cairo_set_source_rgb(cr, 0.55 + 0.45 * glow, 0.1 + 0.8 * glow, 0.15 + 0.75 * glow);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 8);
    cairo_set_source_rgb(cr, 1, 0.9, 0.9);
    cairo_stroke(cr);
    // A curved arrow: the sign's "again".
    cairo_set_line_width(cr, 14);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_arc(cr, width / 2, height / 2, height * 0.22, 0.3, 2 * kPi - 0.6);
    cairo_stroke(cr);
}

void drawKnife(cairo_t* cr, double size, double angle) {
    cairo_translate(cr, size / 2, size / 2);
    cairo_rotate(cr, angle);
    cairo_move_to(cr, -size * 0.1, -size * 0.04);
    cairo_line_to(cr, size * 0.4, 0);
    cairo_line_to(cr, -size * 0.1, size * 0.04);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.85, 0.88, 0.92);
    cairo_fill(cr);
    cairo_rectangle(cr, -size * 0.3, -size * 0.05, size * 0.2, size * 0.1);
    cairo_set_source_rgb(cr, 0.35, 0.2, 0.1);
    cairo_fill(cr);
}

}  // namespace

void writeGameOverArt(const Context& context) {
    Sheet retry;
    // The glow swings between 0 and 0.3 over one full sine, so the last frame leads back into the
    // first.
    retry.animation("Retry Text Loop", 8, 420, 200,
                    [](cairo_t* cr, int f) { drawSign(cr, 420, 200, 0.15 + 0.15 * std::sin(f / 8.0 * 2 * kPi)); });
    // The confirm swells by up to a fifth: its frames leave room around the sign.
    retry.animation("Retry Text Confirm", 10, 504, 240, [](cairo_t* cr, int f) {
        const double grow = 1 + 0.02 * f;
        // The shift cancels the growth about the sign's centre, which stays at (252, 120). It must
        // come before the scale because it is in frame pixels. At frame 9 the scale is 1.18 and
        // the shift (4.2, 2).
        cairo_translate(cr, 252 - 210 * grow, 120 - 100 * grow);
        cairo_scale(cr, grow, grow);
        // Full glow for five frames, then a fade from 0.83 to 0.17.
        drawSign(cr, 420, 200, f < 5 ? 1 : 1 - (f - 4) / 6.0);
    });
    retry.write(context.out, "shared/images/Vira_Death_Retry");

    Sheet knife;
    // A sixth of a turn per frame makes three whole turns in 18 frames, so the spin loops.
    knife.animation("knife toss", 18, 240, 240, [](cairo_t* cr, int f) { drawKnife(cr, 240, f * kPi / 3); });
    knife.write(context.out, "shared/images/VedoKnifeToss");
}
