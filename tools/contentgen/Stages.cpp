/*
 * Draws the scenery of the game's stages with cairo and writes a settings file for each. Every
 * write function below serves one stage or a pair: it paints single pictures, fills sprite sheets
 * with animation frames, and ends with the JSON built by stageFile. The draw helpers work in the
 * coordinates of the size they are given, so a size in a callback must match the one passed with
 * it. Sheet callbacks run when the sheet is written, while the looks they capture by reference are
 * still in scope. stageSteps lists the functions as independent steps.
 */
#include "Stages.h"

#include <cmath>
#include <functional>
#include <numbers>

#include "Figure.h"
#include "Paint.h"
#include "Sheet.h"

namespace {

// Half a turn. Cairo takes angles in radians, and they grow clockwise on screen because y points
// down.
constexpr double kPi = std::numbers::pi;

// The stages share the character positions and camera offsets and differ in zoom and in the pixel
// flag. That flag sets both "stageUI" and "isPixelStage", so the two cannot disagree.
nlohmann::json stageFile(double zoom, bool pixel = false) {
    return {{"directory", ""},
            {"defaultZoom", zoom},
            {"stageUI", pixel ? "pixel" : "normal"},
            {"isPixelStage", pixel},
            {"boyfriend", {770, 100}},
            {"girlfriend", {400, 130}},
            {"opponent", {100, 100}},
            {"hide_girlfriend", false},
            {"camera_boyfriend", {0, 0}},
            {"camera_opponent", {0, 0}},
            {"camera_girlfriend", {0, 0}},
            {"camera_speed", 1}};
}

// The theatre stage: a brick back wall, wooden boards, lamps and red curtains.
void writeTheatre(const Context& context) {
    const auto& out = context.out;
    writePicture(out, "shared/images/stageback.png", 1900, 1100, [](cairo_t* cr) {
        paintGradient(cr, 0, 0, 0, 1100, {0.16, 0.12, 0.24}, {0.3, 0.22, 0.36});
        cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
        // Odd rows shift by 60, half a brick. Columns start at -1 so that the gap this leaves at
        // the left edge gets a brick too: there it spans -57 to 57, and its right half shows.
        for (int row = 0; row * 40 < 1100; ++row)
            for (int col = -1; col * 120 < 1900; ++col) {
                cairo_rectangle(cr, col * 120 + (row % 2) * 60 + 3, row * 40 + 3, 114, 34);
                cairo_set_line_width(cr, 4);
                cairo_stroke(cr);
            }
    });
    writePicture(out, "shared/images/stagefront.png", 2400, 300, [](cairo_t* cr) {
        paintGradient(cr, 0, 0, 0, 300, {0.55, 0.36, 0.22}, {0.3, 0.18, 0.1});
        cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
        cairo_set_line_width(cr, 3);
        // The seams lean 80 pixels to the left on their way down. They are collected into one path
        // and stroked once.
        for (int x = 0; x < 2400; x += 160) {
            cairo_move_to(cr, x, 0);
            cairo_line_to(cr, x - 80, 300);
        }
        cairo_stroke(cr);
        // Drawn after the seams, so the bright front edge covers their upper ends.
        cairo_rectangle(cr, 0, 0, 2400, 14);
        cairo_set_source_rgb(cr, 0.7, 0.5, 0.3);
        cairo_fill(cr);
    });
    writePicture(out, "shared/images/stage_light.png", 160, 240, [](cairo_t* cr) {
        cairo_move_to(cr, 40, 0);
        cairo_line_to(cr, 120, 0);
        cairo_line_to(cr, 140, 110);
        cairo_line_to(cr, 20, 110);
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, 0.15, 0.15, 0.2);
        cairo_fill(cr);
        // Both stops have the same colour and differ in opacity, so the beam fades out without
        // changing its tint. It starts at y 110, where the lamp's housing ends.
        cairo_pattern_t* beam = cairo_pattern_create_linear(0, 110, 0, 240);
        cairo_pattern_add_color_stop_rgba(beam, 0, 1, 0.95, 0.7, 0.55);
        cairo_pattern_add_color_stop_rgba(beam, 1, 1, 0.95, 0.7, 0);
        cairo_move_to(cr, 25, 110);
        cairo_line_to(cr, 135, 110);
        cairo_line_to(cr, 160, 240);
        cairo_line_to(cr, 0, 240);
        cairo_close_path(cr);
        cairo_set_source(cr, beam);
        cairo_fill(cr);
        cairo_pattern_destroy(beam);
    });
    writePicture(out, "shared/images/stagecurtains.png", 2400, 1300, [](cairo_t* cr) {
        // Two folded drapes at the sides and a valance across the top; the middle stays open.
        for (int side = 0; side < 2; ++side) {
            // Five folds of 100 pixels make each drape 500 wide, so the drapes cover 0 to 500 and
            // 1900 to 2400 and leave 1400 pixels open.
            const double x0 = side ? 1900 : 0;
            for (int fold = 0; fold < 5; ++fold) {
                const double x = x0 + fold * 100;
                // Dark, bright, dark across its width makes a flat strip look like a rounded fold,
                // so each fold needs a gradient placed at its own x.
                cairo_pattern_t* p = cairo_pattern_create_linear(x, 0, x + 100, 0);
                cairo_pattern_add_color_stop_rgb(p, 0, 0.45, 0.03, 0.08);
                cairo_pattern_add_color_stop_rgb(p, 0.5, 0.8, 0.1, 0.15);
                cairo_pattern_add_color_stop_rgb(p, 1, 0.45, 0.03, 0.08);
                // One pixel wider than the fold, so neighbours overlap and no gap can show between
                // them; the next fold is painted over it.
                cairo_rectangle(cr, x, 0, 101, 1300);
                cairo_set_source(cr, p);
                cairo_fill(cr);
                cairo_pattern_destroy(p);
            }
        }
        // The valance comes after the drapes so that it hides their upper ends.
        cairo_rectangle(cr, 0, 0, 2400, 160);
        cairo_set_source_rgb(cr, 0.6, 0.05, 0.1);
        cairo_fill(cr);
        for (int x = 0; x < 2400; x += 120) {
            // An arc from 0 to pi is the lower half of a circle, since y grows downward. Twenty of
            // these scallops, each 120 wide, hang from the valance's edge at y 160.
            cairo_arc(cr, x + 60, 160, 60, 0, kPi);
            cairo_fill(cr);
        }
    });
    // The spotlight and its drifting smoke of the spotlight event.
    writePicture(out, "shared/images/spotlight.png", 600, 1100, [](cairo_t* cr) {
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 1100);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 0.9, 0.1);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 0.9, 0.9);
        cairo_move_to(cr, 250, 0);
        cairo_line_to(cr, 350, 0);
        cairo_line_to(cr, 600, 1000);
        // The control points lie at y 1130, but the curve goes only three quarters of the way from
        // 1000 towards them. Its lowest point is 1097.5, which stays inside the 1100 pixels.
        cairo_curve_to(cr, 600, 1130, 0, 1130, 0, 1000);
        cairo_close_path(cr);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    });
    writePicture(out, "shared/images/smoke.png", 1400, 400, [](cairo_t* cr) {
        for (int i = 0; i < 14; ++i) {
            // Sine and cosine of the index scatter the puffs the same way on each run: centres lie
            // between y 140 and 260, and radii between 80 and 160.
            const double x = 100 + i * 90, y = 200 + 60 * std::sin(i * 1.7), r = 120 + 40 * std::cos(i * 2.3);
            cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, r);
            cairo_pattern_add_color_stop_rgba(p, 0, 0.85, 0.85, 0.95, 0.35);
            // The opacity reaches zero at the radius and stays zero beyond it, so painting the
            // whole picture changes nothing outside the puff.
            cairo_pattern_add_color_stop_rgba(p, 1, 0.85, 0.85, 0.95, 0);
            cairo_set_source(cr, p);
            cairo_paint(cr);
            cairo_pattern_destroy(p);
        }
    });
    out.json("shared/stages/stage.json", stageFile(0.9));
}

// The haunted house: a mansion front at night whose windows flare when lightning strikes.
void drawMansion(cairo_t* cr, double flash) {
    paintGradient(cr, 0, 0, 0, 1000, {0.05 + 0.6 * flash, 0.05 + 0.6 * flash, 0.15 + 0.6 * flash}, {0.12, 0.1, 0.2});
    cairo_move_to(cr, 300, 900);
    cairo_line_to(cr, 300, 300);
    cairo_line_to(cr, 900, 80);
    cairo_line_to(cr, 1500, 300);
    cairo_line_to(cr, 1500, 900);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.22 + 0.3 * flash, 0.16 + 0.3 * flash, 0.24 + 0.3 * flash);
    cairo_fill(cr);
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 4; ++col) {
            cairo_rectangle(cr, 400 + col * 280, 380 + row * 250, 130, 160);
            // As `flash` goes from 0 to 1, green falls from 1.0 to 0.6 and blue rises from 0.35 to
            // 0.95, so the panes turn from warm yellow to pink.
            cairo_set_source_rgb(cr, 0.95, 0.8 * (1 - flash * 0.5) + 0.2, 0.35 + 0.6 * flash);
            cairo_fill(cr);
        }
    cairo_rectangle(cr, 0, 900, 1800, 100);
    cairo_set_source_rgb(cr, 0.12, 0.1, 0.1);
    cairo_fill(cr);
}

void writeSpooky(const Context& context) {
    constexpr int kWidth = 1800, kHeight = 1000;
    // Drawn at half size: the stage shows it scaled by the camera anyway, and the sheet stays small.
    Sheet sheet;
    // The number is spelled out because frame takes the full name; it follows the four-digit form
    // that animation produces.
    sheet.frame("mansion bg0000", kWidth / 2, kHeight / 2, [](cairo_t* cr) {
        // drawMansion works in coordinates of 1800x1000. Without the scale only its top left
        // quarter would land in the frame.
        cairo_scale(cr, 0.5, 0.5);
        drawMansion(cr, 0);
    });
    sheet.animation("mansion bg lightning strike", 4, kWidth / 2, kHeight / 2, [](cairo_t* cr, int f) {
        cairo_scale(cr, 0.5, 0.5);
        // The four frames fade through 1, 0.75, 0.5 and 0.25. They stop short of 0, which is the
        // still frame above. The 4.0 avoids integer division.
        drawMansion(cr, 1 - f / 4.0);
    });
    sheet.write(context.out, "shared/images/halloween_bg");
    // The same quiet house as a single picture, without a sheet.
    writePicture(context.out, "shared/images/halloween_bg_low.png", kWidth / 2, kHeight / 2, [](cairo_t* cr) {
        cairo_scale(cr, 0.5, 0.5);
        drawMansion(cr, 0);
    });
    context.out.json("shared/stages/spooky.json", stageFile(1.05));
}

// The harbor: a dusk sky, a skyline whose windows the stage lights in colour, the ground behind
// the track, a long train, the street in front, and the glow event's particle and gradient.
void writeHarbor(const Context& context) {
    const auto& out = context.out;
    const std::string folder = "shared/images/harbor/";
    writePicture(out, folder + "sky.png", 1400, 700,
                 [](cairo_t* cr) { paintGradient(cr, 0, 0, 0, 700, {0.12, 0.1, 0.35}, {0.85, 0.45, 0.45}); });
    // The skyline and its windows share one layout, so the lit windows sit on the dark ones.
    const auto towers = [](const std::function<void(double x, double top, double width)>& each) {
        // Multiplying by 71 and wrapping at 220 gives an uneven but repeatable skyline: the first
        // tops are 120, 191, 262, 333 and 184. Twelve steps of 130 fill the width of 1560.
        for (int i = 0; i < 12; ++i) each(i * 130.0, 120.0 + (i * 71) % 220, 110.0);
    };
    // Capturing by reference is enough, because writePicture calls the callback before it returns.
    writePicture(out, folder + "city.png", 1560, 700, [&towers](cairo_t* cr) {
        towers([cr](double x, double top, double width) {
            cairo_rectangle(cr, x, top, width, 700 - top);
            cairo_set_source_rgb(cr, 0.1, 0.1, 0.2);
            cairo_fill(cr);
            // With a width of 110 each tower gets three columns of panes, at 14, 46 and 78 from
            // its left side. The rows stop before y 660, so the foot stays blank.
            for (double y = top + 20; y < 660; y += 50)
                for (double wx = x + 14; wx < x + width - 20; wx += 32) cairo_rectangle(cr, wx, y, 16, 24);
            cairo_set_source_rgb(cr, 0.05, 0.05, 0.1);
            cairo_fill(cr);
        });
    });
    writePicture(out, folder + "window.png", 1560, 700, [&towers](cairo_t* cr) {
        towers([cr](double x, double top, double width) {
            // Walks the same grid as the city but leaves out panes whose coordinates sum to a
            // multiple of 3. In the first tower's top row, at y 140, the panes at 14 and 78 are
            // lit and the one at 46 stays dark.
            for (double y = top + 20; y < 660; y += 50)
                for (double wx = x + 14; wx < x + width - 20; wx += 32)
                    if (int(wx + y) % 3 != 0) cairo_rectangle(cr, wx, y, 16, 24);
            // White takes on whatever colour it is multiplied with, so one picture serves every
            // tint.
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_fill(cr);
        });
    });
    writePicture(out, folder + "behindTrain.png", 2400, 900, [](cairo_t* cr) {
        cairo_rectangle(cr, 0, 420, 2400, 480);
        cairo_set_source_rgb(cr, 0.25, 0.22, 0.28);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.55, 0.5, 0.5);
        // The two rails, at y 560 and 600, lie over the ground that was filled first.
        for (int rail = 0; rail < 2; ++rail) cairo_rectangle(cr, 0, 560 + rail * 40, 2400, 8);
        cairo_fill(cr);
    });
    writePicture(out, folder + "train.png", 2400, 300, [](cairo_t* cr) {
        // Four cars of 600 fill the width. Each body is 580 wide with a margin of 10 on both
        // sides, which leaves a gap of 20 between cars.
        for (int car = 0; car < 4; ++car) {
            const double x = car * 600;
            cairo_rectangle(cr, x + 10, 20, 580, 230);
            cairo_set_source_rgb(cr, 0.55, 0.15, 0.2);
            cairo_fill(cr);
            // The last window ends at x + 560, so both ends of the body keep 30 pixels of wall.
            for (int w = 0; w < 5; ++w) cairo_rectangle(cr, x + 40 + w * 110, 60, 80, 70);
            cairo_set_source_rgb(cr, 0.95, 0.85, 0.5);
            cairo_fill(cr);
            // Cairo joins one arc to the next with a line. Both wheels start and end at their
            // rightmost point at the same height, so that line encloses no area and the fill shows
            // two separate discs.
            for (int wheel = 0; wheel < 2; ++wheel) cairo_arc(cr, x + 120 + wheel * 360, 260, 35, 0, 2 * kPi);
            cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
            cairo_fill(cr);
        }
    });
    writePicture(out, folder + "street.png", 2400, 900, [](cairo_t* cr) {
        cairo_rectangle(cr, 0, 640, 2400, 260);
        cairo_set_source_rgb(cr, 0.3, 0.3, 0.33);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.85, 0.8, 0.4);
        // Dashes of 120 pixels every 240 make the lane marking.
        for (int x = 0; x < 2400; x += 240) cairo_rectangle(cr, x, 770, 120, 10);
        cairo_fill(cr);
    });
    writePicture(out, folder + "particle.png", 24, 24, [](cairo_t* cr) {
        // The radius of 12 is half the picture's size, so the dot fades out just as it reaches the
        // sides and shows no square edge.
        cairo_pattern_t* p = cairo_pattern_create_radial(12, 12, 0, 12, 12, 12);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
        cairo_set_source(cr, p);
        cairo_paint(cr);
        cairo_pattern_destroy(p);
    });
    writePicture(out, folder + "gradient.png", 2000, 400, [](cairo_t* cr) {
        // Transparent at the top and opaque white at the bottom, so the scenery shows through the
        // upper part.
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 400);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 1);
        cairo_set_source(cr, p);
        cairo_paint(cr);
        cairo_pattern_destroy(p);
    });
    out.json("shared/stages/harbor.json", stageFile(1.05));
}

// A pink limousine seen from the side, `length` pixels long.
void drawLimo(cairo_t* cr, double length, double wheelTurn) {
    // The body's heights and the wheels derive from the length, so limousines of different lengths
    // keep the same proportions. The line width and the small insets stay fixed in pixels.
    const double h = length * 0.18;
    cairo_move_to(cr, 20, h * 0.9);
    cairo_line_to(cr, length * 0.15, h * 0.35);
    cairo_line_to(cr, length * 0.8, h * 0.3);
    cairo_line_to(cr, length - 10, h * 0.6);
    cairo_line_to(cr, length - 10, h * 1.2);
    cairo_line_to(cr, 20, h * 1.2);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.95, 0.45, 0.7);
    // Keeps the path after filling, so that the outline below can be stroked along the same shape.
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 6);
    cairo_set_source_rgb(cr, 0.2, 0.05, 0.15);
    cairo_stroke(cr);
    for (int w = 0; w < 3; ++w) {
        // The wheels sit at 15, 48 and 81 percent of the length.
        const double x = length * (0.15 + 0.33 * w);
        cairo_arc(cr, x, h * 1.2, h * 0.28, 0, 2 * kPi);
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.12);
        cairo_fill(cr);
        cairo_move_to(cr, x, h * 1.2);
        // A single spoke from the hub makes the turning visible. It reaches 0.25 of `h`, just
        // inside the tyre's 0.28, and uses the line width set for the outline.
        cairo_line_to(cr, x + std::cos(wheelTurn) * h * 0.25, h * 1.2 + std::sin(wheelTurn) * h * 0.25);
        cairo_set_source_rgb(cr, 0.7, 0.7, 0.75);
        cairo_stroke(cr);
    }
}

// The limousine ride: a sunset, the background limousine with its dancing henchmen, the
// henchmen's end on the metal pole, a passing car, and the limousine the characters ride.
void writeLimo(const Context& context) {
    const auto& out = context.out;
    writePicture(out, "shared/images/limo/limoSunset.png", 2400, 900, [](cairo_t* cr) {
        paintGradient(cr, 0, 0, 0, 900, {0.35, 0.15, 0.45}, {1, 0.6, 0.35});
        cairo_arc(cr, 1200, 700, 220, 0, 2 * kPi);
        cairo_set_source_rgba(cr, 1, 0.85, 0.4, 0.8);
        cairo_fill(cr);
    });
    Sheet bgLimo;
    // Each frame turns the wheels by a quarter: 0, 90, 180 and 270 degrees. The next quarter is a
    // full turn, so the loop joins without a jump.
    bgLimo.animation("background limo pink", 4, 2000, 420, [](cairo_t* cr, int f) { drawLimo(cr, 2000, f * kPi / 2); });
    bgLimo.write(out, "shared/images/limo/bgLimo");
    Sheet drive;
    drive.animation("Limo stage", 4, 2200, 460, [](cairo_t* cr, int f) { drawLimo(cr, 2200, f * kPi / 2); });
    drive.write(out, "shared/images/limo/limoDrive");
    writePicture(out, "shared/images/limo/fastCarLol.png", 700, 200, [](cairo_t* cr) {
        cairo_rectangle(cr, 20, 60, 660, 100);
        cairo_set_source_rgb(cr, 0.9, 0.2, 0.15);
        cairo_fill(cr);
        // Both wheels have the same centre height, so the line that cairo adds between the arcs
        // has no area to fill.
        for (int w = 0; w < 2; ++w) cairo_arc(cr, 140 + 420 * w, 165, 35, 0, 2 * kPi);
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
        cairo_fill(cr);
    });

    // The henchmen: thirty dance frames, the first fifteen leaning left, the rest right.
    Look hench{{0.95, 0.8, 0.7}, {0.1, 0.1, 0.1}, {0.1, 0.1, 0.12}, {0.1, 0.1, 0.12}, {0.05, 0.05, 0.05}, {1, 0.4, 0.7}, 300};
    hench.microphone = false;
    hench.facingLeft = false;
    Sheet dancer;
    dancer.animation("bg dancer sketch PINK", 30, 260, 380, [&hench](cairo_t* cr, int f) {
        Pose p;
        // `t` runs from 0 to 1 within each half of fifteen frames. The sine built on it is zero at
        // both ends, so frames 14 and 15 are both upright and the change of side does not jump. At
        // frame 7 the lean is at its full -0.05.
        const double side = f < 15 ? -1 : 1, t = (f % 15) / 14.0;
        p.leanX = side * 0.05 * std::sin(t * kPi);
        // The arms trade places with the side: 0.2 and 0.8 in the first half, 0.8 and 0.2 in the
        // second.
        p.frontArm = 0.5 + side * 0.3;
        p.backArm = 0.5 - side * 0.3;
        p.stretch = -0.6 * std::sin(t * kPi);
        drawFigure(cr, hench, p, 260, 380);
    });
    dancer.write(out, "shared/images/limo/limoDancer");

    writePicture(out, "shared/images/gore/metalPole.png", 120, 900, [](cairo_t* cr) {
        cairo_rectangle(cr, 45, 0, 30, 900);
        cairo_set_source_rgb(cr, 0.55, 0.55, 0.6);
        cairo_fill(cr);
    });
    writePicture(out, "shared/images/gore/coldHeartKiller.png", 500, 300, [](cairo_t* cr) {
        // The inner circle is small and lies above the centre of the outer one, so the light is
        // strongest near the top and spreads further downward.
        cairo_pattern_t* p = cairo_pattern_create_radial(250, 60, 10, 250, 150, 260);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 0.8, 0.9);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 0.8, 0);
        cairo_set_source(cr, p);
        cairo_paint(cr);
        cairo_pattern_destroy(p);
    });
    // Body parts and riders of the pole, and the splash they leave.
    Sheet gore;
    // Shared by the two animations below, which differ only in `dead`. The front arm switches
    // between 0.9 and 0.95 from frame to frame, so the figure trembles.
    const auto riders = [&hench](cairo_t* cr, int f, bool dead) {
        Pose p;
        p.sad = dead;
        p.eyesClosed = dead;
        p.frontArm = 0.9 + 0.05 * (f % 2);
        p.backArm = 0.9;
        drawFigure(cr, hench, p, 260, 380);
    };
    gore.animation("Henchmen on rail", 4, 260, 380, [riders](cairo_t* cr, int f) { riders(cr, f, false); });
    gore.animation("henchmen death", 4, 260, 380, [riders](cairo_t* cr, int f) { riders(cr, f, true); });
    // The separator builds the two sets of names: "hench leg spin PINK" and "hench leg spin 2
    // PINK". Both sets contain the same drawings.
    for (const char* separator : {" ", " 2 "}) {
        for (const char* part : {"leg", "arm", "head"}) {
            const std::string name = std::string("hench ") + part + " spin" + separator + "PINK";
            // Converted to a string first, because comparing two char pointers would compare
            // addresses instead of letters.
            const bool head = std::string(part) == "head";
            gore.animation(name, 8, 160, 160, [head](cairo_t* cr, int f) {
                // Moves the origin to the middle of the frame, so that the rotation turns the part
                // about its own centre. Eight steps of 45 degrees make a full turn, and a limb of
                // 30x120 stays inside the 160 pixels at any angle.
                cairo_translate(cr, 80, 80);
                cairo_rotate(cr, f * kPi / 4);
                if (head) cairo_arc(cr, 0, 0, 40, 0, 2 * kPi);
                else cairo_rectangle(cr, -15, -60, 30, 120);
                cairo_set_source_rgb(cr, head ? 0.95 : 0.1, head ? 0.8 : 0.1, head ? 0.7 : 0.12);
                cairo_fill(cr);
            });
        }
    }
    gore.write(out, "shared/images/gore/noooooo");
    Sheet blood;
    blood.animation("blood", 6, 300, 300, [](cairo_t* cr, int f) {
        // Starts at one sixth instead of 0, so the drops are already apart in the first frame.
        const double t = (f + 1) / 6.0;
        for (int d = 0; d < 7; ++d) {
            // Seven drops at steps of 0.9 radians go almost exactly once around. They travel out
            // to 110 pixels while shrinking from a radius of about 27.7 to 6.
            cairo_arc(cr, 150 + std::cos(d * 0.9) * 110 * t, 150 + std::sin(d * 0.9) * 110 * t, 26 * (1 - t) + 6, 0, 2 * kPi);
            // Closes each drop as a shape of its own. Otherwise lines would run from drop to drop,
            // and the fill would cover the area between them.
            cairo_close_path(cr);
        }
        cairo_set_source_rgba(cr, 0.75, 0.05, 0.1, 1 - t * 0.6);
        cairo_fill(cr);
    });
    blood.write(out, "shared/images/gore/stupidBlood");
    out.json("shared/stages/limo.json", stageFile(0.9));
}

// A row of people seen from behind and a little above, bobbing (`bob` 0..1) or cheering.
void drawCrowd(cairo_t* cr, double width, double height, int people, double bob, bool cheer, Colour coats) {
    for (int i = 0; i < people; ++i) {
        // Each person stands in the middle of an equal share of the width. Odd and even ones move
        // in opposite directions by up to 10 pixels, so the row does not rise as a block.
        const double x = (i + 0.5) * width / people, y = height * 0.45 + (i % 2 ? bob : -bob) * 10;
        cairo_arc(cr, x, y, height * 0.14, 0, 2 * kPi);
        cairo_set_source_rgb(cr, 0.35 + 0.1 * (i % 3), 0.25, 0.2);
        cairo_fill(cr);
        // The coat starts slightly above the chin, which leaves no gap at the neck, and runs past
        // the bottom of the frame, where the clip cuts it off.
        cairo_rectangle(cr, x - height * 0.16, y + height * 0.12, height * 0.32, height);
        cairo_set_source_rgb(cr, coats.r * (0.8 + 0.1 * (i % 3)), coats.g, coats.b);
        cairo_fill(cr);
        if (cheer) {
            // The arms are stroked in the coat's colour, which is still the current source. They
            // end 0.25 of the height above the head's centre, higher than the head's top at 0.14.
            cairo_set_line_width(cr, height * 0.06);
            cairo_move_to(cr, x - height * 0.14, y + height * 0.2);
            cairo_line_to(cr, x - height * 0.3, y - height * 0.25);
            cairo_move_to(cr, x + height * 0.14, y + height * 0.2);
            cairo_line_to(cr, x + height * 0.3, y - height * 0.25);
            cairo_stroke(cr);
        }
    }
}

void drawTree(cairo_t* cr, double width, double height, bool evil) {
    for (int tier = 0; tier < 4; ++tier) {
        // The tiers start at 5, 25, 45 and 65 percent of the height and are 30 percent tall, so
        // each covers the lower third of the one before. They widen from 36 to 96 percent of the
        // width.
        const double top = height * (0.05 + 0.2 * tier), half = width * (0.18 + 0.1 * tier);
        cairo_move_to(cr, width / 2, top);
        cairo_line_to(cr, width / 2 + half, top + height * 0.3);
        cairo_line_to(cr, width / 2 - half, top + height * 0.3);
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, evil ? 0.25 : 0.1, evil ? 0.05 : 0.45, evil ? 0.1 : 0.2);
        cairo_fill(cr);
    }
    cairo_rectangle(cr, width * 0.45, height * 0.9, width * 0.1, height * 0.1);
    cairo_set_source_rgb(cr, 0.35, 0.2, 0.1);
    cairo_fill(cr);
    for (int light = 0; light < 14; ++light) {
        // The fraction of `light` times 0.37 spreads the lights over the middle 40 percent of the
        // width: 0, 0.37, 0.74, then 0.11. Each one hangs 5 percent lower than the last.
        cairo_arc(cr, width * (0.3 + 0.4 * std::fmod(light * 0.37, 1.0)), height * (0.25 + 0.05 * light), 8, 0, 2 * kPi);
        cairo_set_source_rgb(cr, evil ? 0.9 : 1, evil ? 0.1 : 0.85, evil ? 0.1 : 0.3);
        cairo_fill(cr);
    }
}

void drawSnowBank(cairo_t* cr, double width, double height, bool evil) {
    cairo_move_to(cr, 0, height);
    // Thirteen points form the ridge. Steps of 1.7 radians make the sine uneven, and the ridge
    // stays between 15 and 45 percent of the height from the top.
    for (int i = 0; i <= 12; ++i) cairo_line_to(cr, i * width / 12, height * (0.3 + 0.15 * std::sin(i * 1.7)));
    cairo_line_to(cr, width, height);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, evil ? 0.7 : 0.95, evil ? 0.75 : 0.97, 1);
    cairo_fill(cr);
}

// The mall at Christmas: walls, a bobbing upper crowd, escalators, the tree, the lower crowd
// that cheers, snow and a frightened Santa; and its dark twin for the last song.
void writeMall(const Context& context) {
    const auto& out = context.out;
    const std::string folder = "shared/images/christmas/";
    writePicture(out, folder + "bgWalls.png", 2800, 1400, [](cairo_t* cr) {
        paintGradient(cr, 0, 0, 0, 1400, {0.75, 0.55, 0.4}, {0.45, 0.3, 0.25});
        cairo_set_source_rgba(cr, 1, 1, 1, 0.15);
        // The pillars do not touch, so one fill lightens the wall equally under each of them.
        for (int x = 0; x < 2800; x += 200) cairo_rectangle(cr, x, 0, 20, 1400);
        cairo_fill(cr);
    });
    Sheet upper;
    // Dividing by 4.0 lets five frames cover half a sine wave: 0, 0.71, 1, 0.71 and 0. The crowd
    // starts and ends at rest, so it can be played again without a jump.
    upper.animation("Upper Crowd Bob", 5, 1800, 300,
                    [](cairo_t* cr, int f) { drawCrowd(cr, 1800, 300, 14, std::sin(f / 4.0 * kPi), false, {0.3, 0.3, 0.6}); });
    upper.write(out, folder + "upperBop");
    writePicture(out, folder + "bgEscalator.png", 2600, 1400, [](cairo_t* cr) {
        for (int side = 0; side < 2; ++side) {
            const double x = side ? 1700 : 300;
            cairo_move_to(cr, x, 1300);
            cairo_line_to(cr, x + 300, 1300);
            // The term with `side` changes the shift of the upper edge from 900 to the right into
            // 300 to the left, so the two flights lean towards each other.
            cairo_line_to(cr, x + 900 - side * 1200 + 300, 400);
            cairo_line_to(cr, x + 900 - side * 1200, 400);
            cairo_close_path(cr);
            cairo_set_source_rgb(cr, 0.5, 0.5, 0.55);
            cairo_fill(cr);
        }
    });
    writePicture(out, folder + "christmasTree.png", 600, 1000, [](cairo_t* cr) { drawTree(cr, 600, 1000, false); });
    Sheet bottom;
    bottom.animation("Bottom Level Boppers Idle", 5, 2000, 400,
                     [](cairo_t* cr, int f) { drawCrowd(cr, 2000, 400, 10, std::sin(f / 4.0 * kPi), false, {0.6, 0.2, 0.2}); });
    // Same size, number of people and bob as the idle animation, so switching between them changes
    // only the arms.
    bottom.animation("Bottom Level Boppers HEY", 5, 2000, 400,
                     [](cairo_t* cr, int f) { drawCrowd(cr, 2000, 400, 10, std::sin(f / 4.0 * kPi), true, {0.6, 0.2, 0.2}); });
    bottom.write(out, folder + "bottomBop");
    writePicture(out, folder + "fgSnow.png", 2600, 500, [](cairo_t* cr) { drawSnowBank(cr, 2600, 500, false); });
    Look santa{{1, 0.82, 0.72}, {0.95, 0.95, 0.95}, {0.85, 0.1, 0.12}, {0.85, 0.1, 0.12}, {0.1, 0.1, 0.1}, {0.85, 0.1, 0.12}, 420};
    santa.cap = true;
    santa.microphone = false;
    santa.facingLeft = false;
    Sheet santaSheet;
    santaSheet.animation("santa idle in fear", 4, 400, 520, [&santa](cairo_t* cr, int f) {
        Pose p;
        p.sad = true;
        // The lean flips sign with each frame, which reads as shivering.
        p.leanX = f % 2 ? 0.01 : -0.01;
        p.frontArm = 0.7;
        drawFigure(cr, santa, p, 400, 520);
    });
    santaSheet.write(out, folder + "santa");
    writePicture(out, folder + "evilBG.png", 2800, 1400, [](cairo_t* cr) {
        paintGradient(cr, 0, 0, 0, 1400, {0.05, 0.02, 0.08}, {0.25, 0.05, 0.1});
    });
    // The evil variants reuse the shapes and sizes of the normal tree and snow; the flag changes
    // only the colours.
    writePicture(out, folder + "evilTree.png", 600, 1000, [](cairo_t* cr) { drawTree(cr, 600, 1000, true); });
    writePicture(out, folder + "evilSnow.png", 2600, 500, [](cairo_t* cr) { drawSnowBank(cr, 2600, 500, true); });
    out.json("shared/stages/mall.json", stageFile(0.8));
    out.json("shared/stages/mallEvil.json", stageFile(1.05));
}

// A small picture drawn without smoothing: pixel-stage scenery, enlarged by the stage.
void writePixelPicture(const Output& out, const std::string& path, int width, int height, const Draw& draw) {
    writePicture(out, path, width, height, [&draw](cairo_t* cr) {
        // Set before `draw` runs, because it belongs to the context. Hard edges keep
        // half-transparent border pixels out of a picture that is meant to be enlarged.
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        draw(cr);
    });
}

// `ground` is the y of the trunk's foot. `sway` moves only the crown, which is drawn last and
// reaches 0.15 of the size below the trunk's top, so the two stay joined.
void pixelTree(cairo_t* cr, double x, double ground, double size, double sway) {
    cairo_rectangle(cr, x - size * 0.08, ground - size * 0.5, size * 0.16, size * 0.5);
    cairo_set_source_rgb(cr, 0.45, 0.28, 0.2);
    cairo_fill(cr);
    cairo_arc(cr, x + sway, ground - size * 0.7, size * 0.35, 0, 2 * kPi);
    cairo_set_source_rgb(cr, 1, 0.7, 0.8);
    cairo_fill(cr);
}

// The school in pixel art: sky, school building, street, trees (the swaying ones as a packer
// sheet), falling petals and the crowd of dancing girls.
void writeSchool(const Context& context) {
    const auto& out = context.out;
    const std::string folder = "shared/images/retro/";
    writePixelPicture(out, folder + "retroSky.png", 256, 128,
                      [](cairo_t* cr) { paintGradient(cr, 0, 0, 0, 128, {0.55, 0.75, 1}, {1, 0.85, 0.9}); });
    writePixelPicture(out, folder + "retroSchool.png", 256, 128, [](cairo_t* cr) {
        cairo_rectangle(cr, 40, 30, 176, 70);
        cairo_set_source_rgb(cr, 0.95, 0.9, 0.8);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.4, 0.6, 0.8);
        // Gives eight columns and three rows of windows, all filled at once in the colour set
        // above.
        for (int x = 50; x < 206; x += 20)
            for (int y = 40; y < 90; y += 20) cairo_rectangle(cr, x, y, 10, 10);
        cairo_fill(cr);
        cairo_rectangle(cr, 118, 10, 20, 20);
        cairo_set_source_rgb(cr, 0.8, 0.3, 0.3);
        cairo_fill(cr);
    });
    writePixelPicture(out, folder + "retroStreet.png", 256, 128, [](cairo_t* cr) {
        cairo_rectangle(cr, 0, 96, 256, 32);
        cairo_set_source_rgb(cr, 0.55, 0.55, 0.6);
        cairo_fill(cr);
        cairo_rectangle(cr, 0, 92, 256, 4);
        cairo_set_source_rgb(cr, 0.8, 0.8, 0.82);
        cairo_fill(cr);
    });
    writePixelPicture(out, folder + "retroTreesBack.png", 256, 128, [](cairo_t* cr) {
        // The trees' ground of 96 is the top of the street in retroStreet.png, a picture of the
        // same size, so the two line up when laid over each other.
        for (int i = 0; i < 8; ++i) pixelTree(cr, 16 + i * 32, 96, 40, 0);
    });
    // Nineteen frames of swaying trees, described for the packer reader ("name = x y w h").
    constexpr int kTreeW = 128, kTreeH = 96, kTreeFrames = 19;
    std::string description;
    // Five by four cells hold nineteen frames and leave the last one empty. The callback also
    // fills `description`, so the text may be written only after this call has returned.
    writePixelPicture(out, folder + "retroTrees.png", kTreeW * 5, kTreeH * 4, [&](cairo_t* cr) {
        for (int f = 0; f < kTreeFrames; ++f) {
            // Frame 7 lands in the third column of the second row, and its line reads "tree_7 =
            // 256 96 128 96".
            const int x = (f % 5) * kTreeW, y = (f / 5) * kTreeH;
            // Divides by the number of frames, not by one less, so that the last frame leads into
            // the first instead of repeating it.
            const double sway = 3 * std::sin(f / double(kTreeFrames) * 2 * kPi);
            for (int t = 0; t < 3; ++t) pixelTree(cr, x + 24 + t * 40, y + kTreeH, 70, sway);
            description += "tree_" + std::to_string(f) + " = " + std::to_string(x) + " " + std::to_string(y) + " " +
                           std::to_string(kTreeW) + " " + std::to_string(kTreeH) + "\n";
        }
    });
    out.text(folder + "retroTrees.txt", description);
    Sheet petals;
    petals.animation("PETALS ALL", 8, 256, 128, [](cairo_t* cr, int f) {
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        cairo_set_source_rgb(cr, 1, 0.75, 0.85);
        // The factors 37 and 23 scatter the petals over the frame. From frame to frame each moves
        // 3 pixels right and 6 down, and the remainders bring it back in at the opposite side.
        for (int i = 0; i < 24; ++i) cairo_rectangle(cr, (i * 37 + f * 3) % 256, (i * 23 + f * 6) % 128, 2, 2);
        cairo_fill(cr);
    });
    petals.write(out, folder + "petals");
    // The girls: fifteen frames leaning each way per mood; frame 14 of each mood is never shown.
    Look girl{{1, 0.88, 0.78}, {0.45, 0.25, 0.15}, {0.3, 0.35, 0.7}, {0.3, 0.35, 0.7}, {0.1, 0.1, 0.1}, {1, 1, 1}, 40};
    girl.longHair = true;
    girl.dress = true;
    girl.microphone = false;
    girl.facingLeft = false;
    Sheet girls;
    for (const bool dissuaded : {false, true}) {
        girls.animation(dissuaded ? "BG fangirls dissuaded" : "BG girls group", 30, 160, 60, [girl, dissuaded](cairo_t* cr, int f) {
            cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
            Pose p;
            const double side = f < 15 ? -1 : 1;
            // The same half-wave as for the henchmen, with a smaller lean: upright at frames 0,
            // 14, 15 and 29.
            p.leanX = side * 0.04 * std::sin((f % 15) / 14.0 * kPi);
            // The cheerful group swings its arm between 0.4 and 0.8 with the side; the dissuaded
            // one holds it at 0.05.
            p.frontArm = dissuaded ? 0.05 : 0.6 + 0.2 * side;
            p.sad = dissuaded;
            // Four copies of one girl stand 40 pixels apart in the 160 pixel frame. Restoring the
            // context after each keeps the shifts from adding up.
            for (int i = 0; i < 4; ++i) {
                cairo_save(cr);
                cairo_translate(cr, i * 40, 0);
                drawFigure(cr, girl, p, 40, 60);
                cairo_restore(cr);
            }
        });
    }
    girls.write(out, folder + "bgFreaks");
    out.json("shared/stages/school.json", stageFile(1.05, true));
}

// The school gone wrong: a pulsing red school, a flash of ghouls, and the opponent coming apart.
void writeSchoolEvil(const Context& context) {
    const auto& out = context.out;
    const std::string folder = "shared/images/retro/";
    // Used for both the animated sheet and the still picture, so the two have the same layout.
    const auto school = [](cairo_t* cr, int f) {
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        // Runs once from 0.5 up to 1, down to 0 and back over eight frames, so the loop has no
        // seam.
        const double pulse = 0.5 + 0.5 * std::sin(f / 8.0 * 2 * kPi);
        paintGradient(cr, 0, 0, 0, 128, {0.15 + 0.2 * pulse, 0.02, 0.05}, {0.05, 0, 0.02});
        cairo_rectangle(cr, 40, 40, 176, 70);
        cairo_set_source_rgb(cr, 0.3, 0.05, 0.1);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 1, 0.2 + 0.3 * pulse, 0.2);
        for (int x = 50; x < 206; x += 20) cairo_rectangle(cr, x, 55, 10, 10);
        cairo_fill(cr);
    };
    Sheet animated;
    animated.animation("background 2", 8, 256, 128, school);
    animated.write(out, folder + "animatedEvilSchool");
    // The still picture is frame 0, where the pulse is at its middle value.
    writePicture(out, folder + "animatedEvilSchool_low.png", 256, 128, [school](cairo_t* cr) { school(cr, 0); });
    Sheet ghouls;
    ghouls.animation("BG freaks glitch instance", 8, 160, 60, [](cairo_t* cr, int f) {
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        // Fades from full opacity to an eighth, so the last frame is faint but not empty.
        cairo_set_source_rgba(cr, 0.6, 0.9, 0.7, 1 - f / 8.0);
        for (int i = 0; i < 4; ++i) {
            // Odd frames stand two pixels further right, which makes the ghouls flicker sideways.
            const double x = 20 + i * 40 + (f % 2) * 2;
            cairo_arc(cr, x, 18, 9, 0, 2 * kPi);
            cairo_rectangle(cr, x - 8, 26, 16, 30);
        }
        cairo_fill(cr);
    });
    ghouls.write(out, folder + "bgGhouls");
    Sheet crazy;
    crazy.animation("Vevoza Pre Explosion", 12, 120, 120, [](cairo_t* cr, int f) {
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        // Dividing by 11.0 makes the twelfth frame reach exactly 1. The glow's radius then is 50,
        // which still fits the 120 pixel frame.
        const double t = f / 11.0;
        cairo_arc(cr, 60, 60, 20 + 30 * t, 0, 2 * kPi);
        cairo_set_source_rgba(cr, 1, 0.3 + 0.5 * t, 0.2, 1 - 0.5 * t);
        cairo_fill(cr);
        // Drawn over the glow at a fixed size, so the head stays opaque while the glow around it
        // spreads and thins.
        cairo_arc(cr, 60, 55, 14, 0, 2 * kPi);
        cairo_set_source_rgb(cr, 1, 0.88, 0.75);
        cairo_fill(cr);
    });
    crazy.write(out, folder + "vevozaCrazy");
    out.json("shared/stages/schoolEvil.json", stageFile(1.05, true));
}

// A tank in profile: hull, turret and gun, tracks whose wheels turn with `turn`.
void drawTank(cairo_t* cr, double width, double height, double turn, Colour body) {
    cairo_rectangle(cr, width * 0.1, height * 0.45, width * 0.8, height * 0.3);
    // Filling does not change the source, so this one colour also serves the turret and the gun.
    cairo_set_source_rgb(cr, body.r, body.g, body.b);
    cairo_fill(cr);
    // The turret reaches 2 percent of the height into the hull, and the gun starts inside the
    // turret, so the parts join without a gap.
    cairo_rectangle(cr, width * 0.3, height * 0.25, width * 0.35, height * 0.22);
    cairo_fill(cr);
    cairo_rectangle(cr, width * 0.62, height * 0.3, width * 0.35, height * 0.07);
    cairo_fill(cr);
    for (int w = 0; w < 6; ++w) {
        // Six wheels are spread from 15 to 85 percent of the width, and their spokes share the
        // angle `turn`.
        const double x = width * (0.15 + 0.14 * w), y = height * 0.82, r = height * 0.09;
        cairo_arc(cr, x, y, r, 0, 2 * kPi);
        cairo_set_source_rgb(cr, 0.15, 0.15, 0.15);
        cairo_fill(cr);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + std::cos(turn) * r, y + std::sin(turn) * r);
        cairo_set_source_rgb(cr, 0.6, 0.6, 0.6);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
}

// The soldiers who run across the battlefield, facing left, and are shot there: one falls back,
// the other crumples forward; both fade as they land.
void writeGunners(const Output& out, const std::string& path) {
    Look soldier{{0.9, 0.75, 0.6}, {0.2, 0.15, 0.1}, {0.35, 0.4, 0.25}, {0.3, 0.33, 0.22}, {0.15, 0.12, 0.1}, {0.5, 0.5, 0.45}, 260};
    soldier.cap = true;
    soldier.microphone = false;
    const int size = 340;
    Sheet sheet;
    sheet.animation("gunner running", 8, size, size, [&soldier](cairo_t* cr, int f) {
        Pose p = walkingPose(f, 8, 0.45);
        p.leanX = -0.04;
        drawFigure(cr, soldier, p, size, size);
    });
    // Each falls about his feet: the first on his back (to the right), the second forward.
    for (int variant = 1; variant <= 2; ++variant) {
        sheet.animation("John Shot " + std::to_string(variant), 12, size, size, [&soldier, variant](cairo_t* cr, int f) {
            // The fall is complete at frame 7 and then holds, which leaves frames 8 to 11 for
            // fading on the ground.
            const double fall = std::min(1.0, f / 7.0);
            Pose p;
            p.sad = true;
            p.eyesClosed = f > 2;
            p.frontArm = p.backArm = 0.3 + 0.4 * fall;
            // Only the second soldier sinks down as he falls; the first keeps his length.
            p.stretch = variant == 2 ? -2 * fall : 0;
            // Collects the figure in a layer of its own, so that it fades as a whole. With each
            // part drawn half transparent, the overlaps between them would show.
            cairo_push_group(cr);
            // Transforms apply to the drawing from the last call back to the first. The figure's
            // bottom centre moves to the origin, turns there, and then goes to its place on the
            // lower edge: x 102 for the first soldier and 204 for the second.
            cairo_translate(cr, size * (variant == 1 ? 0.3 : 0.6), size);
            // A positive angle turns clockwise on screen, so 65 degrees tips the first soldier to
            // the right and -16 tilts the second to the left.
            cairo_rotate(cr, (variant == 1 ? 65 : -16) * fall * kPi / 180);
            cairo_translate(cr, -size / 2.0, -size);
            drawFigure(cr, soldier, p, size, size);
            // Also restores the transform from before the group, so the paint below is not turned
            // a second time.
            cairo_pop_group_to_source(cr);
            // Opaque up to frame 7, then 0.8, 0.6, 0.4 and 0.2.
            cairo_paint_with_alpha(cr, f < 8 ? 1 : 1 - (f - 7) / 5.0);
        });
    }
    sheet.write(out, path);
}

// The battlefield: sky, clouds, mountains, buildings and ruins in depth, smoke, a bobbing
// watchtower, a tank rolling behind, the ground, and the tanks in front that bob on the beat.
void writeTank(const Context& context) {
    const auto& out = context.out;
    const std::string folder = "shared/images/";
    writePicture(out, folder + "tankSky.png", 2400, 1200,
                 [](cairo_t* cr) { paintGradient(cr, 0, 0, 0, 1200, {0.85, 0.55, 0.3}, {0.95, 0.85, 0.6}); });
    writePicture(out, folder + "tankClouds.png", 2000, 400, [](cairo_t* cr) {
        cairo_set_source_rgba(cr, 1, 0.95, 0.9, 0.7);
        for (int i = 0; i < 9; ++i) {
            cairo_arc(cr, 120 + i * 220, 200 + 60 * std::sin(i * 1.9), 90 + 30 * std::cos(i), 0, 2 * kPi);
            // Each cloud is filled on its own. As one path, the lines between the arcs would
            // enclose areas and be filled as well.
            cairo_fill(cr);
        }
    });
    const auto ridge = [](cairo_t* cr, double width, double height, int peaks, double rough, Colour c) {
        cairo_move_to(cr, 0, height);
        // The absolute value keeps the outline from rising above a quarter of the height; `rough`
        // sets how far it dips below. The mountains range from 25 to 75 percent, the ruins from 25
        // to 55.
        for (int i = 0; i <= peaks; ++i) cairo_line_to(cr, i * width / peaks, height * (0.25 + rough * std::fabs(std::sin(i * 1.3))));
        cairo_line_to(cr, width, height);
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, c.r, c.g, c.b);
        cairo_fill(cr);
    };
    writePicture(out, folder + "tankMountains.png", 2000, 700,
                 [ridge](cairo_t* cr) { ridge(cr, 2000, 700, 8, 0.5, {0.6, 0.45, 0.4}); });
    writePicture(out, folder + "tankBuildings.png", 2000, 700, [](cairo_t* cr) {
        cairo_set_source_rgb(cr, 0.45, 0.35, 0.3);
        // The remainder varies the roofs from 300 to less than 500 down. The boxes are taller than
        // the space left, and the picture's edge cuts them off.
        for (int i = 0; i < 10; ++i) cairo_rectangle(cr, i * 200 + 20, 300 + (i * 53) % 200, 150, 700);
        cairo_fill(cr);
    });
    writePicture(out, folder + "tankRuins.png", 2000, 700, [ridge](cairo_t* cr) { ridge(cr, 2000, 700, 20, 0.3, {0.35, 0.28, 0.25}); });
    for (const bool left : {true, false}) {
        Sheet smoke;
        smoke.animation(left ? "SmokeBlurLeft" : "SmokeRight", 6, 700, 500, [left](cairo_t* cr, int f) {
            for (int i = 0; i < 5; ++i) {
                // Later puffs lie 80 higher and 50 further out, and each frame moves all of them 8
                // out and 6 up. On the right side the first puff goes from (350, 420) to (390,
                // 390) over the six frames. The sign mirrors this for the left.
                const double x = 350 + (left ? -1 : 1) * (i * 50 + f * 8), y = 420 - i * 80 - f * 6;
                cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, 120);
                cairo_pattern_add_color_stop_rgba(p, 0, 0.6, 0.55, 0.5, 0.6);
                cairo_pattern_add_color_stop_rgba(p, 1, 0.6, 0.55, 0.5, 0);
                cairo_set_source(cr, p);
                cairo_paint(cr);
                cairo_pattern_destroy(p);
            }
        });
        smoke.write(out, folder + (left ? "smokeLeft" : "smokeRight"));
    }
    Sheet tower;
    tower.animation("watchtower gradient color", 6, 300, 700, [](cairo_t* cr, int f) {
        // Half a sine wave over six frames, zero at both ends. It moves the cabin and the upper
        // ends of the legs by up to about 7.6 pixels, while the feet stay at y 700.
        const double bob = std::sin(f / 5.0 * kPi) * 8;
        cairo_set_source_rgb(cr, 0.35, 0.25, 0.2);
        cairo_set_line_width(cr, 14);
        cairo_move_to(cr, 60, 700);
        cairo_line_to(cr, 110, 200 + bob);
        cairo_move_to(cr, 240, 700);
        cairo_line_to(cr, 190, 200 + bob);
        cairo_stroke(cr);
        // The cabin's floor lies 20 pixels below the upper ends of the legs, so it covers them at
        // any bob.
        cairo_rectangle(cr, 60, 120 + bob, 180, 100);
        cairo_fill(cr);
    });
    tower.write(out, folder + "tankWatchtower");
    Sheet rolling;
    rolling.animation("BG tank w lighting", 4, 700, 350,
                      [](cairo_t* cr, int f) { drawTank(cr, 700, 350, f * kPi / 2, {0.4, 0.45, 0.3}); });
    rolling.write(out, folder + "tankRolling");
    writePicture(out, folder + "tankGround.png", 2600, 1000, [](cairo_t* cr) {
        cairo_rectangle(cr, 0, 550, 2600, 450);
        cairo_set_source_rgb(cr, 0.55, 0.45, 0.3);
        cairo_fill(cr);
    });
    // Each of the six tanks gets a sheet of its own, tank0 to tank5. The animation in tank2 has a
    // different name from the other five.
    for (int i = 0; i <= 5; ++i) {
        Sheet front;
        front.animation(i == 2 ? "foreground" : "fg", 4, 600, 300, [i](cairo_t* cr, int f) {
            // Shifts the whole tank down by 0, 5.2, 5.2 and 0 pixels, so the bob starts and ends
            // at the same height.
            cairo_translate(cr, 0, std::sin(f / 3.0 * kPi) * 6);
            // The red part grows from 0.30 to 0.45 with the index, so the tanks differ slightly in
            // colour.
            drawTank(cr, 600, 300, f * kPi / 2, {0.3 + 0.03 * i, 0.35, 0.25});
        });
        front.write(out, folder + "tank" + std::to_string(i));
    }
    writeGunners(out, folder + "gunnerKilled1");
    out.json("shared/stages/tank.json", stageFile(0.9));
}

}  // namespace

// The entries share no state and write different files, so their order does not matter. The names
// match the stage files, except that "mall" also writes mallEvil.json.
std::vector<Step> stageSteps() {
    return {{"stage", writeTheatre}, {"spooky", writeSpooky}, {"harbor", writeHarbor}, {"limo", writeLimo},
            {"mall", writeMall},     {"school", writeSchool}, {"schoolEvil", writeSchoolEvil}, {"tank", writeTank}};
}
