/*
 * Draws the notes, receptors, hold pieces and splashes for the four lanes. Most shapes are painted
 * through the weight functions, as palette weights and not as final colours, so lanes differ in
 * direction and name while the colour comes later; resting receptors are the exception. The smooth
 * skin and the splashes go into sheets, the pixel skin into two plain grids whose cells are found
 * by position. The lane number ties everything together: it picks the arrow's direction, the names
 * and the grid column.
 */
#include "NoteSkin.h"

#include <cmath>
#include <numbers>

#include "Arrow.h"
#include "Sheet.h"

namespace {

// These three tables are indexed by lane and must keep the same order, or a lane would get
// another's name.
const char* const kColours[] = {"purple", "blue", "green", "red"};
const char* const kLaneWords[] = {"left", "down", "up", "right"};
const char* const kReceptors[] = {"arrowLEFT", "arrowDOWN", "arrowUP", "arrowRIGHT"};

constexpr int kNote = 157;   // note frame size
constexpr int kHoldWidth = 50;

// A note in palette weights: outline, body and a glint.
void weightedArrow(cairo_t* cr, int lane, double cx, double cy, double size, double alpha = 1) {
    arrowPath(cr, lane, cx, cy, size);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The outline is stroked first and the body covers its inner half. At size 132 the line is
    // 15.84 wide, of which about 7.9 stays visible.
    cairo_set_line_width(cr, size * 0.12);
    weight::outline(cr, alpha);
    cairo_stroke_preserve(cr);
    weight::fill(cr, alpha);
    cairo_fill(cr);
    // The glint is a smaller copy moved up and left: at size 132 it is 59.4 large and shifted by
    // 7.9.
    arrowPath(cr, lane, cx - size * 0.06, cy - size * 0.06, size * 0.45);
    weight::highlight(cr, alpha * 0.9);
    cairo_fill(cr);
}

// The resting receptor: a grey arrow, drawn in real colours (its palette shader is off).
void restingArrow(cairo_t* cr, int lane, double cx, double cy, double size) {
    arrowPath(cr, lane, cx, cy, size);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, size * 0.1);
    cairo_set_source_rgb(cr, 0.1, 0.12, 0.16);
    cairo_stroke_preserve(cr);
    cairo_set_source_rgb(cr, 0.53, 0.64, 0.68);
    cairo_fill(cr);
}

// Draws a stretch of hold trail, or its rounded end. At width 50 the inset is 9 on each side,
// leaving a strip 32 wide.
void holdPiece(cairo_t* cr, double width, double height, bool end) {
    const double inset = width * 0.18;
    // Drops whatever path is left over, so it cannot join this shape.
    cairo_new_path(cr);
    if (end) {
        cairo_move_to(cr, inset, 0);
        cairo_line_to(cr, inset, height - width / 2);
        // Running backwards from pi to 0 passes the bottom, so the end bulges downward. For a 50 ×
        // 64 end the centre is at y = 39 and the radius 16, which puts the lowest point at 55 and
        // leaves room for the outline.
        cairo_arc_negative(cr, width / 2, height - width / 2, width / 2 - inset, std::numbers::pi, 0);
        cairo_line_to(cr, width - inset, 0);
    } else {
        cairo_rectangle(cr, inset, 0, width - 2 * inset, height);
    }
    cairo_close_path(cr);
    weight::fill(cr);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, width * 0.12);
    weight::outline(cr);
    cairo_stroke(cr);
}

void writeAtlasSkin(const Context& context) {
    Sheet sheet;
    for (int lane = 0; lane < 4; ++lane) {
        const std::string colour = kColours[lane];
        sheet.frame(colour + "0000", kNote, kNote, [lane](cairo_t* cr) { weightedArrow(cr, lane, kNote / 2.0, kNote / 2.0, 132); });
        // The hold pictures take no lane: they are the same for all four, and only the frame names
        // differ.
        sheet.frame(colour + " hold piece0000", kHoldWidth, 44, [](cairo_t* cr) { holdPiece(cr, kHoldWidth, 44, false); });
        sheet.frame(colour + " hold end0000", kHoldWidth, 64, [](cairo_t* cr) { holdPiece(cr, kHoldWidth, 64, true); });
        sheet.frame(std::string(kReceptors[lane]) + "0000", kNote, kNote,
                    [lane](cairo_t* cr) { restingArrow(cr, lane, kNote / 2.0, kNote / 2.0, 132); });
        const std::string word = kLaneWords[lane];
        // Pressed: the arrow shrinks a little and fades toward the lane colour.
        sheet.animation(word + " press", 4, kNote, kNote, [lane](cairo_t* cr, int i) {
            // The size falls from 118 to 112 over the four frames, against 132 for the resting
            // arrow.
            weightedArrow(cr, lane, kNote / 2.0, kNote / 2.0, 118 - 2 * i, 0.75);
        });
        // Confirm: a bright arrow inside a burst of light that fades out.
        constexpr int kGlow = 232;
        sheet.animation(word + " confirm", 4, kGlow, kGlow, [lane](cairo_t* cr, int i) {
            // The glow's radius of 116 reaches exactly to the frame's edge, where it has faded to
            // nothing. Its centre weakens from 0.8 to 0.35 over the frames, and it is painted
            // first so the arrow stays on top.
            cairo_pattern_t* glow = cairo_pattern_create_radial(kGlow / 2.0, kGlow / 2.0, 30, kGlow / 2.0, kGlow / 2.0, kGlow / 2.0);
            cairo_pattern_add_color_stop_rgba(glow, 0, 0, 1, 0, 0.8 - i * 0.15);
            cairo_pattern_add_color_stop_rgba(glow, 1, 0, 1, 0, 0);
            cairo_set_source(cr, glow);
            cairo_paint(cr);
            cairo_pattern_destroy(glow);
            weightedArrow(cr, lane, kGlow / 2.0, kGlow / 2.0, 140 + 2 * i);
        });
    }
    sheet.write(context.out, "shared/images/noteSkins/NOTE_assets");
}

// Pixel grids, drawn small without smoothing: 4 columns (lanes) of 17-pixel cells; rows: resting
// receptors, notes, pressed receptors, then two rows of confirm frames.
void writePixelSkin(const Context& context) {
    constexpr int kCell = 17;
    writePicture(context.out, "shared/images/pixelUI/noteSkins/NOTE_assets.png", kCell * 4, kCell * 5, [](cairo_t* cr) {
        // Without smoothing, a pixel is either covered or not, which keeps the edges hard when the
        // picture is enlarged.
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        for (int lane = 0; lane < 4; ++lane) {
            // Cell centres: lane 2 lies at 2 × 17 + 8.5 = 42.5.
            const double cx = lane * kCell + kCell / 2.0;
            const auto centre = [&](int row) { return row * kCell + kCell / 2.0; };
            restingArrow(cr, lane, cx, centre(0), 13);
            weightedArrow(cr, lane, cx, centre(1), 14);
            weightedArrow(cr, lane, cx, centre(2), 12, 0.7);
            weightedArrow(cr, lane, cx, centre(3), 15);
            weightedArrow(cr, lane, cx, centre(4), 14);
        }
    });
    constexpr int kHoldW = 7, kHoldH = 6;
    writePicture(context.out, "shared/images/pixelUI/noteSkins/NOTE_assetsENDS.png", kHoldW * 4, kHoldH * 2, [](cairo_t* cr) {
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        for (int lane = 0; lane < 4; ++lane) {
            for (int row = 0; row < 2; ++row) {
                cairo_save(cr);
                cairo_translate(cr, lane * kHoldW, row * kHoldH);
                // Row 0 is the trail and row 1 its end. The outline is 5 wide and the body 3,
                // leaving a pixel on each side. The trail has no line across its top or bottom, so
                // pieces can be stacked; the end's body stops a pixel short of its outline, which
                // closes it below.
                cairo_rectangle(cr, 1, 0, kHoldW - 2, row == 0 ? kHoldH : kHoldH - 1);
                weight::outline(cr);
                cairo_fill(cr);
                cairo_rectangle(cr, 2, 0, kHoldW - 4, row == 0 ? kHoldH : kHoldH - 2);
                weight::fill(cr);
                cairo_fill(cr);
                cairo_restore(cr);
            }
        }
    });
}

}  // namespace

void writeNoteSkin(const Context& context) {
    writeAtlasSkin(context);
    writePixelSkin(context);
}

// Fills the sheet and its description in the same loop, so each prefix in the JSON is the one its
// frames were added under.
void writeNoteSplashes(const Context& context) {
    constexpr int kSize = 300, kFrames = 5, kVariants = 2;
    Sheet sheet;
    nlohmann::json animations = nlohmann::json::object();
    for (int variant = 1; variant <= kVariants; ++variant) {
        for (int lane = 0; lane < 4; ++lane) {
            const std::string colour = kColours[lane];
            const std::string prefix = "note splash " + colour + " " + std::to_string(variant);
            // A ring of droplets thrown outward; the second variant is turned and has more of them.
            sheet.animation(prefix, kFrames, kSize, kSize, [variant, lane](cairo_t* cr, int i) {
                // Runs from 0.2 to 1, so the first frame already shows some movement.
                const double t = (i + 1.0) / kFrames;
                const int drops = 6 + 2 * variant;
                for (int d = 0; d < drops; ++d) {
                    const double angle = (d + 0.5 * variant + 0.25 * lane) * 2 * std::numbers::pi / drops;
                    // Drops travel from 60 to 140 while shrinking from 23.6 to 6. The furthest
                    // edge is 146 plus half the outline, just within the 150 from centre to frame
                    // edge.
                    const double reach = 40 + 100 * t, radius = 22 * (1 - t) + 6;
                    cairo_arc(cr, kSize / 2.0 + std::cos(angle) * reach, kSize / 2.0 + std::sin(angle) * reach, radius, 0,
                              2 * std::numbers::pi);
                    cairo_close_path(cr);
                }
                weight::fill(cr, 1 - t * 0.7);
                cairo_fill_preserve(cr);
                cairo_set_line_width(cr, 5);
                weight::outline(cr, 1 - t * 0.7);
                cairo_stroke(cr);
                // A ring grows from 14 to 70 while it thins and fades; in the last frame its
                // opacity is 0.
                cairo_arc(cr, kSize / 2.0, kSize / 2.0, 70 * t, 0, 2 * std::numbers::pi);
                cairo_set_line_width(cr, 10 * (1 - t) + 1);
                weight::highlight(cr, 1 - t);
                cairo_stroke(cr);
            });
            // The first variant has the plain colour as its name, the second adds its number:
            // "blue", then "blue2". Its note number goes on after the first four lanes, so "blue2"
            // gets 1 + 4 = 5.
            const std::string name = variant == 1 ? colour : colour + std::to_string(variant);
            animations[name] = {{"name", name},
                                {"prefix", prefix},
                                {"noteData", lane + (variant - 1) * 4},
                                {"indices", nlohmann::json::array()},
                                {"offsets", {0, 0}},
                                {"fps", {22, 26}}};
        }
    }
    sheet.write(context.out, "shared/images/noteSplashes/noteSplashes");
    context.out.json("shared/images/noteSplashes/noteSplashes.json",
                     {{"animations", animations}, {"scale", 1}, {"allowRGB", true}, {"allowPixel", true}, {"rgb", nullptr}});
}
