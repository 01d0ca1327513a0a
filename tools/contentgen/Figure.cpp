/*
 * Draws cartoon characters with cairo from a Look (colours and build) and a Pose (lean, arms,
 * face). drawFigure places the joints as fractions of the figure's height and paints back to
 * front, so the order of its calls decides what covers what. It shares the private head routine
 * with drawHead, which paints the same kind of face alone. walkingPose draws nothing; it computes
 * a Pose for the caller to pass to drawFigure.
 */
#include "Figure.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;
constexpr Colour kInk{0.08, 0.06, 0.12};

void set(cairo_t* cr, Colour c, double shade = 1) { cairo_set_source_rgb(cr, c.r * shade, c.g * shade, c.b * shade); }

// Fills the current path in `c` and outlines it in ink.
void inked(cairo_t* cr, Colour c, double line, double shade = 1) {
    set(cr, c, shade);
    // The fill has to keep the path, or nothing would be left to outline. The outline is centred
    // on the path, so half of `line` lies outside the shape.
    cairo_fill_preserve(cr);
    set(cr, kInk);
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
}

void limb(cairo_t* cr, double x0, double y0, double x1, double y1, double thickness, Colour c, double line, double shade) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    set(cr, kInk);
    cairo_set_line_width(cr, thickness + 2 * line);
    cairo_stroke(cr);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    set(cr, c, shade);
    cairo_set_line_width(cr, thickness);
    cairo_stroke(cr);
}

// The head in its own space: centre (0, 0), radius r, looking toward negative x when `dir` is -1.
void head(cairo_t* cr, const Look& look, double r, double dir, double mouth, bool sad, bool eyesClosed, double shade) {
    const double line = r * 0.08;
    if (look.longHair) {
        cairo_arc(cr, 0, 0, r * 1.12, kPi * 0.9, kPi * 2.1);
        cairo_line_to(cr, r * 1.15, r * 1.3);
        cairo_line_to(cr, -r * 1.15, r * 1.3);
        cairo_close_path(cr);
        inked(cr, look.hair, line, shade);
    }
    cairo_arc(cr, 0, 0, r, 0, 2 * kPi);
    inked(cr, look.skin, line, shade);
    if (look.cap) {
        cairo_arc(cr, 0, -r * 0.3, r * 0.97, kPi, 2 * kPi);
        cairo_close_path(cr);
        inked(cr, look.accent, line, shade);
        cairo_rectangle(cr, dir < 0 ? -r * 1.55 : r * 0.2, -r * 0.38, r * 1.35, r * 0.2);
        inked(cr, look.accent, line, shade * 0.8);
    } else {
        // A fringe of hair over the brow.
        cairo_arc(cr, 0, 0, r * 1.02, kPi * 1.05, kPi * 1.95);
        cairo_curve_to(cr, r * 0.4, -r * 0.45, -r * 0.4, -r * 0.3, -r * 0.99, -r * 0.2);
        cairo_close_path(cr);
        inked(cr, look.hair, line, shade);
    }
    // Eyes, toward the facing side.
    for (int i = 0; i < 2; ++i) {
        const double ex = dir * (r * 0.15 + i * r * 0.42), ey = r * 0.05;
        if (eyesClosed || sad) {
            cairo_move_to(cr, ex - r * 0.13, ey + (sad ? -r * 0.05 : 0));
            cairo_line_to(cr, ex + r * 0.13, ey + (sad ? r * 0.05 * (i ? 1 : -1) : 0));
            set(cr, kInk);
            cairo_set_line_width(cr, line * 1.2);
            cairo_stroke(cr);
        } else {
            // Only the path is built under the uneven scale. It survives cairo_restore, so the eye
            // is an oval but its outline is equally thick all round.
            cairo_save(cr);
            cairo_translate(cr, ex, ey);
            cairo_scale(cr, 0.8, 1.2);
            cairo_arc(cr, 0, 0, r * 0.13, 0, 2 * kPi);
            cairo_restore(cr);
            set(cr, {1, 1, 1});
            cairo_fill_preserve(cr);
            set(cr, kInk);
            cairo_set_line_width(cr, line * 0.6);
            cairo_stroke(cr);
            cairo_arc(cr, ex + dir * r * 0.04, ey, r * 0.065, 0, 2 * kPi);
            set(cr, kInk);
            cairo_fill(cr);
        }
    }
    // Mouth: a smile, an open singing oval, or a frown.
    const double mx = dir * r * 0.4, my = r * 0.52;
    // Sadness wins over `mouth`. Otherwise an opening up to 0.05 counts as closed and gives the
    // smile; above that the oval's half height is 0.22r * (0.4 + mouth), so 0.3 gives 0.154r and 1
    // gives 0.308r.
    if (sad) {
        cairo_arc(cr, mx, my + r * 0.18, r * 0.2, kPi * 1.2, kPi * 1.8);
        set(cr, kInk);
        cairo_set_line_width(cr, line);
        cairo_stroke(cr);
    } else if (mouth > 0.05) {
        cairo_save(cr);
        cairo_translate(cr, mx, my);
        cairo_scale(cr, 1, 0.4 + mouth);
        cairo_arc(cr, 0, 0, r * 0.22, 0, 2 * kPi);
        cairo_restore(cr);
        set(cr, {0.45, 0.05, 0.12});
        cairo_fill_preserve(cr);
        set(cr, kInk);
        cairo_set_line_width(cr, line);
        cairo_stroke(cr);
    } else {
        cairo_arc(cr, mx, my - r * 0.12, r * 0.2, kPi * 0.2, kPi * 0.8);
        set(cr, kInk);
        cairo_set_line_width(cr, line);
        cairo_stroke(cr);
    }
    if (sad) {  // a sweat drop
        cairo_move_to(cr, -dir * r * 0.7, -r * 0.5);
        cairo_curve_to(cr, -dir * r * 0.95, -r * 0.1, -dir * r * 0.45, -r * 0.1, -dir * r * 0.7, -r * 0.5);
        set(cr, {0.55, 0.8, 1});
        cairo_fill(cr);
    }
}

}  // namespace

void drawFigure(cairo_t* cr, const Look& look, const Pose& pose, double width, double frameHeight) {
    // A stretch of -0.3 turns a height of 200 into 195.2. The outline width comes from the
    // unstretched height, so lines keep their thickness while the body squashes.
    const double h = look.height * (1 + pose.stretch * 0.08);
    const double dir = look.facingLeft ? -1 : 1;
    const double line = look.height * 0.008;
    const double shade = pose.sad ? 0.75 : 1;
    // The ground lies two line widths above the frame's bottom because the shoes reach below it:
    // at height 200 and no stretch the ground is 3.2 pixels up, and a shoe with half its outline
    // goes 2.8 down.
    const double cx = width / 2, ground = frameHeight - line * 2;
    const double lean = pose.leanX * look.height;

    // Proportions of a cartoon figure: a big head on a short body.
    const double headR = h * 0.16;
    const double hipY = ground - h * 0.34, shoulderY = ground - h * 0.64;
    // The lean grows upward while the feet stay planted: with leanX 0.1 and height 200 the hips
    // move 6 pixels, the shoulders 20 and the head 26.
    const double hipX = cx + lean * 0.3, shoulderX = cx + lean;
    const double limbW = h * 0.075;

    // Legs, then the body over them.
    for (int side = -1; side <= 1; side += 2) {
        const double footX = cx + side * h * 0.12;
        limb(cr, hipX + side * h * 0.06, hipY, footX, ground - h * 0.03, limbW * 1.1, look.bottom, line, shade);
        cairo_save(cr);
        cairo_translate(cr, footX + dir * h * 0.03, ground - h * 0.03);
        cairo_scale(cr, 1.7, 1);
        cairo_arc(cr, 0, 0, h * 0.04, 0, 2 * kPi);
        cairo_restore(cr);
        inked(cr, look.shoes, line, shade);
    }
    if (look.dress) {
        cairo_move_to(cr, shoulderX - h * 0.12, shoulderY);
        cairo_line_to(cr, shoulderX + h * 0.12, shoulderY);
        cairo_line_to(cr, hipX + h * 0.22, hipY + h * 0.1);
        cairo_line_to(cr, hipX - h * 0.22, hipY + h * 0.1);
        cairo_close_path(cr);
        inked(cr, look.top, line, shade);
    } else {
        cairo_move_to(cr, shoulderX - h * 0.14, shoulderY);
        cairo_line_to(cr, shoulderX + h * 0.14, shoulderY);
        cairo_line_to(cr, hipX + h * 0.12, hipY + h * 0.02);
        cairo_line_to(cr, hipX - h * 0.12, hipY + h * 0.02);
        cairo_close_path(cr);
        inked(cr, look.top, line, shade);
        cairo_rectangle(cr, hipX - h * 0.125, hipY - h * 0.01, h * 0.25, h * 0.05);
        inked(cr, look.bottom, line, shade * 0.85);
    }

    // Arms: angles in half turns from hanging straight down, turned toward the facing side.
    const auto hand = [&](double angle, double side) {
        const double sx = shoulderX + side * h * 0.13, len = h * 0.26;
        const double a = angle * kPi;
        // Angle 0 hangs down, 0.5 points straight ahead, 1 points up, and a negative angle goes
        // backward. At 0.6 the hand is about 0.247h ahead of the arm's start and 0.08h above it.
        const double hx = sx + dir * std::sin(a) * len, hy = shoulderY + h * 0.02 + std::cos(a) * len;
        limb(cr, sx, shoulderY + h * 0.02, hx, hy, limbW, look.top, line, shade * 0.92);
        cairo_arc(cr, hx, hy, limbW * 0.65, 0, 2 * kPi);
        inked(cr, look.skin, line, shade);
        return std::pair{hx, hy};
    };
    // The back arm and microphone come before the head, so the head covers them where they meet;
    // the front arm is drawn last and can pass in front of the face.
    const auto [mx, my] = hand(pose.backArm, -dir);
    if (look.microphone) {
        cairo_arc(cr, mx + dir * h * 0.02, my - h * 0.04, h * 0.03, 0, 2 * kPi);
        inked(cr, {0.25, 0.25, 0.3}, line, 1);
    }

    // Head on top, tilted.
    cairo_save(cr);
    cairo_translate(cr, shoulderX + lean * 0.3, shoulderY - headR * 0.95);
    cairo_rotate(cr, pose.headTilt);
    head(cr, look, headR, dir, pose.mouth, pose.sad, pose.eyesClosed, shade);
    cairo_restore(cr);

    hand(pose.frontArm, dir);
}

// One sine wave spans the cycle, so frame `frames` would equal frame 0 and the walk loops. With 8
// frames, frame 2 has phase 1: the arms are at +swing and -swing and the body is at its lowest.
// `frames` must not be 0, or the phase is not a number.
Pose walkingPose(int frame, int frames, double swing) {
    const double phase = std::sin(double(frame) / frames * 2 * kPi);
    Pose p;
    p.frontArm = swing * phase;
    p.backArm = -swing * phase;
    p.stretch = -0.3 * std::abs(phase);
    return p;
}

void drawHead(cairo_t* cr, const Look& look, double size, bool losing, double mouth) {
    cairo_save(cr);
    cairo_translate(cr, size / 2, size * 0.55);
    // The icon's own mouth is slightly open, at 0.3. For a losing head the value has no effect,
    // since it is drawn sad and frowns.
    if (mouth < 0) mouth = losing ? 0 : 0.3;
    head(cr, look, size * 0.34, look.facingLeft ? -1 : 1, mouth, losing, false, losing ? 0.8 : 1);
    cairo_restore(cr);
}
