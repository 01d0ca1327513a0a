/*
 * Draws the pictures and writes the JSON for two street stages, one step per stage. Small painters
 * (windows, glows, a car, a traffic light) draw on whatever cairo context they get; the stage
 * functions use them in single images through writePicture, in named animations through Sheet, and
 * in texture atlases through writeAtlas. Scatter comes from fixed arithmetic on loop counters
 * instead of random numbers, so a rerun gives the same layout. The functions keep no state between
 * calls, and what both stages need is written by the first one's step alone.
 */
#include "Streets.h"

#include <cmath>
#include <functional>
#include <numbers>

#include "Paint.h"
#include "Sheet.h"

namespace {

constexpr double kPi = std::numbers::pi;

// The street week's palette: wet night blues, sodium lamps and neon.
constexpr Colour kNight{0.05, 0.07, 0.14}, kDusk{0.2, 0.26, 0.4}, kAsphalt{0.14, 0.15, 0.19}, kLamp{1, 0.78, 0.35},
    kNeon{0.3, 0.9, 0.85}, kBrick{0.3, 0.18, 0.2};

// Only sets the source colour; nothing is painted until the caller builds a path and calls
// cairo_fill.
void fill(cairo_t* cr, Colour c, double alpha = 1) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

// A row of lit windows in a block of `w` by `h` at (x, y).
void windows(cairo_t* cr, double x, double y, double w, double h, double size, int seed) {
    // The first pane sits one `size` in from the corner and the next starts two sizes on. A block
    // no wider or no taller than two sizes gets no windows.
    for (double wy = y + size; wy + size < y + h; wy += size * 2)
        for (double wx = x + size; wx + size < x + w; wx += size * 2) {
            // Remainders 0 and 1 give a lit pane, the rest a dark one. With seed 3, a pane at (10,
            // 454.5) gives 70 + 5908.5 + 3, cut to 5981, whose remainder 1 means lit.
            const int lit = int(wx * 7 + wy * 13 + seed) % 5;
            fill(cr, lit < 2 ? kLamp : kNight, lit < 2 ? 0.8 : 0.6);
            cairo_rectangle(cr, wx, wy, size, size * 1.2);
            cairo_fill(cr);
        }
}

// A skyline of blocks along the bottom of a picture.
void skyline(cairo_t* cr, int width, int height, Colour colour, int seed, double windowSize) {
    for (int x = 0, i = 0; x < width; ++i) {
        // Widths run from 80 to 199 pixels and heights from 0.35 to 0.845 of the picture. With
        // seed 3 and height 700, block 0 is 83 wide and 255.5 high, and block 1 is 120 wide and
        // 441 high.
        const double w = 80 + (i * 37 + seed) % 120, h = height * (0.35 + 0.5 * ((i * 53 + seed) % 100) / 100.0);
        fill(cr, colour);
        cairo_rectangle(cr, x, height - h, w, h);
        cairo_fill(cr);
        windows(cr, x, height - h, w, h, windowSize, seed + i);
        // Six pixels of background separate the blocks. The loop tests only the left edge, so the
        // last block may run past the right side and leaves no bare strip there.
        x += int(w) + 6;
    }
}

// Paints a disc whose opacity falls from `alpha` at the centre to zero at radius `r`, so it has no
// visible rim. It replaces the current source, so a caller must set its own colour again before
// drawing more.
void glowBlob(cairo_t* cr, double x, double y, double r, Colour c, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, r);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
    cairo_fill(cr);
    // cairo_set_source took its own reference to the pattern; this drops the one from its
    // creation, which would otherwise leak.
    cairo_pattern_destroy(p);
}

// `variant` indexes the four body colours directly, so it must be 0 to 3. All measures are
// fractions of `w` and `h`, and the headlamp at the right end makes the car face right.
void car(cairo_t* cr, int variant, double w, double h) {
    const Colour body[] = {{0.7, 0.1, 0.12}, {0.15, 0.35, 0.7}, {0.85, 0.8, 0.75}, {0.2, 0.5, 0.25}};
    fill(cr, body[variant]);
    cairo_rectangle(cr, w * 0.05, h * 0.45, w * 0.9, h * 0.3);
    cairo_fill(cr);
    cairo_move_to(cr, w * 0.25, h * 0.45);
    // The variant also moves the roof's left corner, from 0.32 of the width for variant 0 to 0.44
    // for variant 3, so the cabins differ in shape as well as colour.
    cairo_line_to(cr, w * (0.32 + 0.04 * variant), h * 0.2);
    cairo_line_to(cr, w * 0.7, h * 0.2);
    cairo_line_to(cr, w * 0.8, h * 0.45);
    cairo_fill(cr);
    fill(cr, kNight);
    for (const double x : {0.25, 0.75}) {
        cairo_arc(cr, w * x, h * 0.78, h * 0.14, 0, 2 * kPi);
        cairo_fill(cr);
    }
    glowBlob(cr, w * 0.93, h * 0.55, h * 0.15, kLamp, 0.9);
}

// `red` blends the two lamps and should stay within 0 to 1: at 1 the red lamp has opacity 1 and
// the green 0.2, at 0 the reverse. The weaker lamp keeps a faint glow instead of vanishing.
void trafficLight(cairo_t* cr, double w, double h, double red) {
    fill(cr, {0.1, 0.1, 0.12});
    cairo_rectangle(cr, w * 0.45, h * 0.4, w * 0.1, h * 0.6);
    cairo_rectangle(cr, w * 0.3, 0, w * 0.4, h * 0.45);
    cairo_fill(cr);
    glowBlob(cr, w * 0.5, h * 0.1, w * 0.18, {1, 0.15, 0.1}, 0.2 + 0.8 * red);
    glowBlob(cr, w * 0.5, h * 0.32, w * 0.18, {0.2, 1, 0.4}, 1 - 0.8 * red);
}

// A texture atlas folder under "shared/images/": the symbol `symbol` plays `frames` drawings of
// `size` pixels, packed in a row into "spritemap1.png" and described by "spritemap1.json";
// "Animation.json" places the symbol once on the main timeline.
void writeAtlas(const Output& out, const std::string& folder, const std::string& symbol, int frames, int width, int height,
                const std::function<void(cairo_t*, int)>& draw) {
    const std::string base = "shared/images/" + folder + "/";
    // Each drawing gets a cell two pixels wider than itself, so neighbours do not touch. With a
    // width of 120, drawing 3 starts at x = 366. The sprite table below must use the same spacing.
    writePicture(out, base + "spritemap1.png", frames * (width + 2), height, [&](cairo_t* cr) {
        for (int f = 0; f < frames; ++f) {
            cairo_save(cr);
            cairo_translate(cr, f * (width + 2), 0);
            // The clip keeps a drawing inside its own cell, and the surrounding save and restore
            // undo it along with any translation or rotation that `draw` makes, so each cell
            // starts from a fresh state.
            cairo_rectangle(cr, 0, 0, width, height);
            cairo_clip(cr);
            draw(cr, f);
            cairo_restore(cr);
        }
    });
    nlohmann::json sprites = nlohmann::json::array(), keyframes = nlohmann::json::array();
    // The frame number as text is the key that ties a sprite's rectangle to the keyframe showing
    // it; both lists must use the same name.
    for (int f = 0; f < frames; ++f) {
        const std::string name = std::to_string(f);
        sprites.push_back({{"SPRITE", {{"name", name}, {"x", f * (width + 2)}, {"y", 0}, {"w", width}, {"h", height}, {"rotated", false}}}});
        keyframes.push_back({{"I", f}, {"DU", 1}, {"E", {{{"ASI", {{"N", name}, {"POS", {{"x", 0}, {"y", 0}}}}}}}}});
    }
    out.json(base + "spritemap1.json",
             {{"ATLAS", {{"SPRITES", sprites}}}, {"meta", {{"image", "spritemap1.png"}, {"size", {{"w", frames * (width + 2)}, {"h", height}}}}}});
    // The identity matrix leaves the symbol unscaled and unrotated at the origin. The "SN" here
    // has to equal the one in the symbol list of "Animation.json", so both come from `symbol`.
    const nlohmann::json identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const nlohmann::json instance = {{"SI", {{"SN", symbol}, {"IN", ""}, {"ST", "G"}, {"FF", 0}, {"LP", "LP"},
                                             {"TRP", {{"x", 0}, {"y", 0}}}, {"M3D", identity}}}};
    // In these initialisers a list of string-led pairs becomes an object, and one more pair of
    // braces around it makes an array holding that object. Dropping a brace level therefore
    // changes the shape of the file.
    out.json(base + "Animation.json",
             {{"AN", {{"N", folder}, {"SN", "main"},
                      {"TL", {{"L", {{{"LN", "main"}, {"FR", {{{"I", 0}, {"DU", frames}, {"E", {instance}}}}}}}}}}}},
              {"SD", {{"S", {{{"SN", symbol}, {"TL", {{"L", {{{"LN", "drawing"}, {"FR", keyframes}}}}}}}}}}},
              {"MD", {{"FRT", 24}}}});
}

// The two stages differ only in zoom and in the three character positions, each given as {x, y};
// every other setting is fixed here for both.
nlohmann::json streetStageFile(double zoom, std::vector<int> boyfriend, std::vector<int> girlfriend, std::vector<int> opponent) {
    return {{"directory", ""},
            {"defaultZoom", zoom},
            {"stageUI", "normal"},
            {"isPixelStage", false},
            {"boyfriend", boyfriend},
            {"girlfriend", girlfriend},
            {"opponent", opponent},
            {"hide_girlfriend", false},
            {"camera_boyfriend", {-100, -80}},
            {"camera_opponent", {100, -80}},
            {"camera_girlfriend", {0, 0}},
            {"camera_speed", 1}};
}

// The speaker under the girlfriend on both street stages: its panel, visualiser bars, eyes and body.
void writeSpeaker(const Output& out) {
    writePicture(out, "shared/images/duzo/stereoBG.png", 460, 220, [](cairo_t* cr) {
        fill(cr, {0.08, 0.08, 0.1});
        cairo_rectangle(cr, 0, 0, 460, 220);
        cairo_fill(cr);
    });
    Sheet bars;
    for (int i = 1; i <= 7; ++i)
        bars.animation("viz" + std::to_string(i), 6, 40, 120, [](cairo_t* cr, int level) {
            // Level n lights n + 1 segments, so even level 0 shows one. They stack upwards 18
            // pixels apart, and the fifth and sixth turn red.
            for (int b = 0; b <= level; ++b) {
                fill(cr, b > 3 ? Colour{1, 0.4, 0.3} : kNeon);
                cairo_rectangle(cr, 4, 110 - b * 18, 32, 14);
                cairo_fill(cr);
            }
        });
    bars.write(out, "shared/images/duzo/dUzoViz");
    writeAtlas(out, "duzo/systemEyes", "a bot eyes lookin", 36, 120, 40, [](cairo_t* cr, int f) {
        // Frames 0-17 glance left, 18-35 back to the right.
        const double t = f < 18 ? f / 17.0 : 1 - (f - 18) / 17.0;
        // `look` runs from 1 at frame 0 to -1 at frame 17, holds -1 at frame 18 and is back at 1
        // by frame 35, so the loop closes without a jump. The eyes move 12 pixels either way.
        const double look = 1 - 2 * t;
        for (const double x : {35.0, 85.0}) {
            fill(cr, kNeon);
            cairo_arc(cr, x + 12 * look, 20, 9, 0, 2 * kPi);
            cairo_fill(cr);
        }
    });
    writeAtlas(out, "duzo/duzoSystem", "Duzo System", 8, 600, 420, [](cairo_t* cr, int f) {
        // Gives 0, 4, 8, 12, 16, 12, 8, 4 over the eight frames. The body's top drops by this
        // amount while its height shrinks equally, so the bottom stays at y = 400, and the cones
        // swell from 70 to 78.
        const double bump = f < 4 ? f * 4 : (8 - f) * 4;
        fill(cr, {0.16, 0.17, 0.22});
        cairo_rectangle(cr, 20, 20 + bump, 560, 380 - bump);
        cairo_fill(cr);
        fill(cr, {0.05, 0.05, 0.07});
        for (const double x : {150.0, 450.0}) {
            cairo_arc(cr, x, 300, 70 + bump / 2, 0, 2 * kPi);
            cairo_fill(cr);
        }
    });
}

// The spray can, its pile and its paint burst, and the gun's spent casings.
void writeCanAndGun(const Output& out) {
    writePicture(out, "shared/images/SpraycanPile.png", 700, 260, [](cairo_t* cr) {
        for (int i = 0; i < 18; ++i) {
            const Colour can[] = {{0.9, 0.2, 0.3}, {0.2, 0.7, 0.9}, {0.95, 0.85, 0.2}};
            fill(cr, can[i % 3]);
            cairo_rectangle(cr, 40 + (i * 71) % 600, 120 + (i * 29) % 110, 34, 70);
            cairo_fill(cr);
        }
    });
    writeAtlas(out, "spraycanAtlas", "Can with Labels", 43, 160, 160, [](cairo_t* cr, int f) {
        // Flight (0-18), hit (19-25), shot apart (26-42).
        cairo_translate(cr, 80, 80);
        cairo_rotate(cr, f * 0.35);
        fill(cr, f >= 26 ? Colour{1, 0.5, 0.2} : Colour{0.9, 0.2, 0.3});
        // Shrinks from 40 at frame 26 to 8 at frame 42. Adding frames needs a gentler slope, since
        // the size would reach zero at frame 46.
        const double size = f >= 26 ? 40 - (f - 26) * 2 : 40;
        cairo_rectangle(cr, -size / 3, -size / 2, size * 2 / 3, size);
        cairo_fill(cr);
    });
    Sheet burst;
    burst.animation("explosion round 1 short0", 10, 300, 300, [](cairo_t* cr, int f) {
        // The last frame has radius 138 and opacity 0.25, so the burst stays inside its 300-pixel
        // frame while it fades.
        glowBlob(cr, 150, 150, 30 + f * 12, {0.9, 0.2 + 0.05 * f, 0.5}, 1 - f / 12.0);
    });
    burst.write(out, "shared/images/spraypaintExplosionEZ");
    Sheet casing;
    casing.animation("Pop0", 42, 40, 40, [](cairo_t* cr, int f) {
        cairo_translate(cr, 20, 20);
        cairo_rotate(cr, f * 0.4);
        fill(cr, {0.85, 0.7, 0.3});
        cairo_rectangle(cr, -4, -9, 8, 18);
        cairo_fill(cr);
    });
    casing.animation("Bullet0", 4, 40, 40, [](cairo_t* cr, int f) {
        cairo_translate(cr, 20, 20);
        // Four quarter turns make a full circle, so this animation can repeat without a jump,
        // unlike the 42 frames above that turn 0.4 radians each.
        cairo_rotate(cr, f * kPi / 2);
        fill(cr, {0.85, 0.7, 0.3});
        cairo_rectangle(cr, -9, -4, 18, 8);
        cairo_fill(cr);
    });
    casing.write(out, "shared/images/ViraBullet");
}

void writeStreet(const Context& context) {
    const auto& out = context.out;
    out.json("shared/stages/harborStreets.json", streetStageFile(0.7, {1750, 200}, {1000, 300}, {450, 220}));
    const std::string dir = "shared/images/harborStreets/";
    writePicture(out, dir + "harborSkybox.png", 2400, 900, [](cairo_t* cr) {
        paintGradient(cr, 0, 0, 0, 900, kNight, kDusk);
        for (int i = 0; i < 30; ++i) glowBlob(cr, (i * 331) % 2400, 150 + (i * 97) % 500, 160, {0.3, 0.35, 0.45}, 0.25);
    });
    writePicture(out, dir + "harborSkyline.png", 2600, 700, [](cairo_t* cr) { skyline(cr, 2600, 700, {0.1, 0.12, 0.2}, 3, 10); });
    writePicture(out, dir + "harborForegroundCity.png", 1800, 600, [](cairo_t* cr) { skyline(cr, 1800, 600, {0.14, 0.15, 0.24}, 11, 14); });
    writePicture(out, dir + "harborConstruction.png", 900, 700, [](cairo_t* cr) {
        fill(cr, {0.55, 0.45, 0.2});
        // Uprights and crossbars are gathered into one path and filled once.
        for (int i = 0; i < 6; ++i) cairo_rectangle(cr, 60 + i * 140, 100, 16, 600);
        for (int i = 0; i < 5; ++i) cairo_rectangle(cr, 40, 150 + i * 120, 820, 12);
        cairo_fill(cr);
        fill(cr, kLamp);
        cairo_rectangle(cr, 700, 0, 14, 200);
        cairo_fill(cr);
    });
    writePicture(out, dir + "harborHighwayLights.png", 2000, 300, [](cairo_t* cr) {
        for (int i = 0; i < 8; ++i) {
            fill(cr, {0.2, 0.2, 0.24});
            cairo_rectangle(cr, 100 + i * 250, 40, 10, 260);
            cairo_rectangle(cr, 100 + i * 250, 40, 60, 10);
            cairo_fill(cr);
        }
    });
    writePicture(out, dir + "harborHighwayLights_lightmap.png", 2000, 300, [](cairo_t* cr) {
        // Same picture size and 250-pixel spacing as the lamp posts above, with each glow centred
        // near the end of a post's arm, so the two pictures line up when laid over each other.
        for (int i = 0; i < 8; ++i) glowBlob(cr, 150 + i * 250, 50, 90, kLamp, 0.8);
    });
    writePicture(out, dir + "harborHighway.png", 2800, 500, [](cairo_t* cr) {
        fill(cr, kAsphalt);
        cairo_rectangle(cr, 0, 200, 2800, 300);
        cairo_fill(cr);
        fill(cr, kBrick);
        cairo_rectangle(cr, 0, 180, 2800, 24);
        cairo_fill(cr);
        fill(cr, kLamp, 0.6);
        for (int x = 0; x < 2800; x += 160) cairo_rectangle(cr, x, 345, 80, 8);
        cairo_fill(cr);
    });
    writePicture(out, dir + "harborSmog.png", 2600, 500, [](cairo_t* cr) {
        // The blobs are 170 pixels apart with a radius of 220, so they overlap into one band, and
        // the sine shifts them up to 80 pixels up or down to make it uneven.
        for (int i = 0; i < 16; ++i) glowBlob(cr, i * 170, 250 + 80 * std::sin(i * 1.3), 220, {0.5, 0.55, 0.65}, 0.18);
    });
    Sheet cars;
    // `v` covers exactly the variants that car accepts, while the animation names count from 1. It
    // is captured by value, so each drawing keeps its own variant whenever the sheet calls it.
    for (int v = 0; v < 4; ++v)
        cars.animation("car" + std::to_string(v + 1), 2, 420, 180, [v](cairo_t* cr, int f) {
            // The second frame shifts the car by two pixels; drawing it 400 wide in a 420 frame
            // leaves room for that.
            cairo_translate(cr, f * 2, 0);
            car(cr, v, 400, 180);
        });
    cars.write(out, dir + "harborCars");
    Sheet light;
    // Six frames divided by 5.0 reach both ends exactly, from 1 at frame 0 to 0 at frame 5. The
    // last frame of each change matches the first frame of the other.
    light.animation("redtogreen", 6, 120, 360, [](cairo_t* cr, int f) { trafficLight(cr, 120, 360, 1 - f / 5.0); });
    light.animation("greentored", 6, 120, 360, [](cairo_t* cr, int f) { trafficLight(cr, 120, 360, f / 5.0); });
    light.write(out, dir + "harborTraffic");
    writePicture(out, dir + "harborTraffic_lightmap.png", 120, 360, [](cairo_t* cr) { glowBlob(cr, 60, 80, 60, kLamp, 0.6); });
    writePicture(out, dir + "harborForeground.png", 2600, 900, [](cairo_t* cr) {
        fill(cr, {0.1, 0.11, 0.14});
        cairo_rectangle(cr, 0, 450, 2600, 450);
        cairo_fill(cr);
        for (int i = 0; i < 12; ++i) glowBlob(cr, 100 + i * 220, 620 + (i % 3) * 60, 90, kNeon, 0.15);
    });
    // The speaker serves both stages but is written only in this step. Calling it from writeFight
    // too would let two steps, possibly on different threads, write the same files.
    writeSpeaker(out);
    writeCanAndGun(out);
}

void writeFight(const Context& context) {
    const auto& out = context.out;
    out.json("shared/stages/harborDarevu.json", streetStageFile(0.8, {1000, 420}, {700, 120}, {500, 420}));
    const std::string dir = "shared/images/harborDarevu/";
    writePicture(out, dir + "skyBlur.png", 1600, 700, [](cairo_t* cr) {
        paintGradient(cr, 0, 0, 0, 700, kNight, kDusk);
        for (int i = 0; i < 20; ++i) glowBlob(cr, (i * 263) % 1600, 100 + (i * 71) % 400, 200, {0.35, 0.4, 0.55}, 0.3);
    });
    writePicture(out, dir + "streetBlur.png", 1400, 800, [](cairo_t* cr) {
        paintGradient(cr, 0, 0, 0, 800, {0.12, 0.14, 0.22}, kAsphalt);
        for (int i = 0; i < 10; ++i) glowBlob(cr, 70 + i * 140, 300, 120, kLamp, 0.2);
    });
    Sheet bolt;
    bolt.animation("lightning0", 8, 300, 700, [](cairo_t* cr, int f) {
        cairo_set_source_rgba(cr, 0.9, 0.95, 1, 1 - f / 8.0);
        // The stroke thins from 10 to 3 pixels while its opacity falls from 1 to 0.125, so the
        // bolt dies away over the eight frames.
        cairo_set_line_width(cr, 10 - f);
        cairo_move_to(cr, 150, 0);
        // Odd multiples of 80 bend the bolt to x = 200 and even ones to x = 110, which gives the
        // zigzag.
        for (int y = 80; y <= 700; y += 80) cairo_line_to(cr, 150 + ((y / 80) % 2 ? 50 : -40), y);
        cairo_stroke(cr);
    });
    bolt.write(out, dir + "lightning");
}

}  // namespace

// The functions are stored, not called. Each step writes its own stage folder and stage file, so
// neither has to wait for the other.
std::vector<Step> streetSteps() { return {{"harborStreets", writeStreet}, {"harborDarevu", writeFight}}; }
