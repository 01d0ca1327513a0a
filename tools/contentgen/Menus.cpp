/*
 * Draws the menus' pictures with cairo and writes them below the output that the context carries.
 * Each writer in the table at the end takes only the context and opens its own font where it needs
 * one, and none reads what another wrote. Single pictures are drawn in a callback handed to
 * writePicture and plain words go through writeLettering, while frames that belong together are
 * gathered in a Sheet that is written once they have all been added. File and frame names are the
 * keys the pictures are found by, so a changed name must also change where it is loaded.
 */
#include "Menus.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Figure.h"
#include "Lettering.h"
#include "Paint.h"
#include "Sheet.h"

namespace {

constexpr double kPi = std::numbers::pi;
// Colour channels run from 0 to 1, as cairo expects.
const Colour kGold{1, 0.82, 0.3}, kPink{1, 0.45, 0.65}, kSky{0.45, 0.85, 1};

void writeTitleSplash(const Context& context) {
    const FontFace font(context.boldFont);
    writePicture(context.out, "shared/images/Unity.png", 640, 320, [&font](cairo_t* cr) {
        const Lettering title{"GROOBA", 120, kGold};
        int width, height;
        // Fills in width and height, which are then reused for the tagline. Measuring comes first
        // because the left edge depends on it: a word 400 wide starts at (640 - 400) / 2 = 120.
        letteringSize(font, title, width, height);
        drawLettering(cr, font, (640 - width) / 2.0, 60, title);
        const Lettering tagline{"sing it back", 40, kSky};
        letteringSize(font, tagline, width, height);
        drawLettering(cr, font, (640 - width) / 2.0, 220, tagline);
    });
}

// The main menu's backdrop: slow diagonal stripes that slide one stripe over four frames.
void writeMainMenu(const Context& context) {
    const std::string folder = "shared/images/Hollowtinkers_Menu/New/";
    Sheet loop;
    loop.animation("Background", 4, 640, 360, [](cairo_t* cr, int f) {
        cairo_set_source_rgb(cr, 0.22, 0.12, 0.35);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 0.3, 0.17, 0.45);
        // The stripes lean 360 to the left on their way down, so the range runs well past both
        // sides of the picture; otherwise the corners would show gaps.
        for (int i = -10; i < 20; ++i) {
            // Stripes repeat every 80 and move 20 per frame. A fifth frame would have moved 80 and
            // look like the first, so the loop closes without a jump. Changing the spacing or the
            // frame count means changing the step too.
            const double x = i * 80 + f * 20;
            cairo_move_to(cr, x, 0);
            cairo_line_to(cr, x + 40, 0);
            cairo_line_to(cr, x + 40 - 360, 360);
            cairo_line_to(cr, x - 360, 360);
            cairo_close_path(cr);
        }
        // All stripes form one path and are filled together.
        cairo_fill(cr);
    });
    loop.write(context.out, folder + "Menu_loop");

    // A small figure walking along the top of the menu.
    Look walker{{1, 0.86, 0.72}, {0.2, 0.45, 0.85}, {0.95, 0.2, 0.25}, {0.2, 0.4, 0.9}, {0.9, 0.9, 0.95}, {0.25, 0.7, 0.95}, 110};
    walker.cap = true;
    walker.microphone = false;
    walker.facingLeft = false;
    Sheet walk;
    // The 8 is given twice, as the sheet's frame count and as the length of the walking cycle, and
    // the two must agree. The walker is captured by reference and outlives the write below.
    walk.animation("walk", 8, 100, 140,
                   [&walker](cairo_t* cr, int f) { drawFigure(cr, walker, walkingPose(f, 8, 0.2), 100, 140); });
    walk.write(context.out, folder + "SkarrowWalk");

    // The overlay darkens the edges so the items stand out.
    writePicture(context.out, folder + "POP.png", 640, 360, [](cairo_t* cr) {
        // Clear up to 120 from the centre, then darkening toward 420. A corner lies about 367
        // away, so it gets (367 - 120) / 300 × 0.6, or about 0.49 black.
        cairo_pattern_t* p = cairo_pattern_create_radial(320, 180, 120, 320, 180, 420);
        cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0);
        cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0.6);
        cairo_set_source(cr, p);
        cairo_paint(cr);
        // The cairo context holds its own reference to the pattern, so this only gives up ours.
        cairo_pattern_destroy(p);
    });
    const FontFace font(context.boldFont);
    const std::pair<const char*, const char*> items[] = {
        {"Menu_Freeplay", "FREEPLAY"}, {"Menu_Settings", "SETTINGS"}, {"Menu_Credits", "CREDITS"}, {"Menu_Gallery", "GALLERY"}};
    // The first word of each pair names the file, the second is what is drawn.
    for (const auto& [key, text] : items) writeLettering(context, font, folder + key + ".png", {text, 90, kGold});
}

// Arrows and lock share one sheet, while each word and each backdrop becomes a picture of its own.
// The backdrops are all 1280 × 400, so they can be exchanged for one another.
void writeStoryMenu(const Context& context) {
    const FontFace font(context.boldFont);
    Sheet ui;
    for (int side = 0; side < 2; ++side) {
        const bool right = side == 1;
        // Draws one arrow in a 60 × 80 frame. The caller picks scale and colour, which is all that
        // separates the resting arrow from the pushed one.
        const auto arrow = [right](cairo_t* cr, double scale, Colour c) {
            cairo_save(cr);
            cairo_translate(cr, 30, 40);
            // A negative horizontal scale mirrors the triangle about x = 30: the tip lies at 52
            // for the right arrow and at 8 for the left.
            cairo_scale(cr, right ? scale : -scale, scale);
            cairo_move_to(cr, 22, 0);
            cairo_line_to(cr, -18, -30);
            cairo_line_to(cr, -18, 30);
            cairo_close_path(cr);
            // Restoring the transform keeps the path, which is not part of cairo's saved state.
            // The outline below is therefore 5 wide at every scale instead of shrinking with the
            // arrow.
            cairo_restore(cr);
            cairo_set_source_rgb(cr, c.r, c.g, c.b);
            cairo_fill_preserve(cr);
            cairo_set_source_rgb(cr, 0.08, 0.05, 0.12);
            cairo_set_line_width(cr, 5);
            cairo_stroke(cr);
        };
        const std::string word = right ? "right" : "left";
        // The arrow is captured by value, because it lives for one turn of the loop while the
        // sheet is written after it.
        ui.frame("arrow " + word + "0000", 60, 80, [arrow](cairo_t* cr) { arrow(cr, 1, kGold); });
        ui.frame("arrow push " + word + "0000", 60, 80, [arrow](cairo_t* cr) { arrow(cr, 0.85, {1, 1, 1}); });
    }
    ui.frame("lock0000", 70, 90, [](cairo_t* cr) {
        // Angles grow clockwise on screen, so going from pi to 2 pi passes over the top and gives
        // the shackle. Both its ends stop at y = 38, where the body begins.
        cairo_arc(cr, 35, 38, 20, kPi, 2 * kPi);
        cairo_set_line_width(cr, 9);
        cairo_set_source_rgb(cr, 0.7, 0.7, 0.75);
        cairo_stroke(cr);
        cairo_rectangle(cr, 8, 38, 54, 44);
        cairo_set_source_rgb(cr, 0.95, 0.75, 0.2);
        cairo_fill(cr);
    });
    ui.write(context.out, "shared/images/campaign_menu_UI_assets");

    writeLettering(context, font, "shared/images/Menu_Tracks.png", {"TRACKS", 48, kPink});
    const std::pair<const char*, Colour> difficulties[] = {{"easy", {0.45, 1, 0.45}}, {"normal", {1, 0.9, 0.3}}, {"hard", {1, 0.35, 0.4}}};
    for (const auto& [name, colour] : difficulties) {
        std::string upper = name;
        // The cast matters because toupper is undefined for negative values, which a plain char
        // may hold. The file keeps the lower-case name: "easy.png" shows "EASY".
        for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
        writeLettering(context, font, std::string("shared/images/menudifficulties/") + name + ".png", {upper, 64, colour});
    }
    // File names and titles are listed separately, since the title has a space that the file name
    // lacks.
    const std::pair<const char*, const char*> weeks[] = {{"tutorial", "TUTORIAL"}, {"week1", "WEEK 1"}, {"week2", "WEEK 2"}, {"week3", "WEEK 3"}, {"week4", "WEEK 4"}, {"week5", "WEEK 5"}, {"week6", "WEEK 6"}, {"week7", "WEEK 7"}, {"weekend1", "WEEKEND 1"}};
    for (const auto& [file, title] : weeks) writeLettering(context, font, std::string("shared/images/storymenu/") + file + ".png", {title, 72, kSky});

    // The week's band behind the menu characters: the theatre's curtains and boards.
    writePicture(context.out, "shared/images/menubackgrounds/menu_stage.png", 1280, 400, [](cairo_t* cr) {
        cairo_set_source_rgb(cr, 0.25, 0.16, 0.35);
        cairo_paint(cr);
        cairo_rectangle(cr, 0, 320, 1280, 80);
        cairo_set_source_rgb(cr, 0.5, 0.33, 0.2);
        cairo_fill(cr);
        // The curtains are painted after the boards and run the full height, so they hang in front
        // of the floor at both ends.
        cairo_set_source_rgb(cr, 0.7, 0.08, 0.14);
        cairo_rectangle(cr, 0, 0, 140, 400);
        cairo_rectangle(cr, 1140, 0, 140, 400);
        cairo_fill(cr);
    });
    writePicture(context.out, "shared/images/menubackgrounds/menu_halloween.png", 1280, 400, [](cairo_t* cr) {
        cairo_set_source_rgb(cr, 0.12, 0.1, 0.22);
        cairo_paint(cr);
        cairo_arc(cr, 1050, 90, 55, 0, 2 * kPi);
        cairo_set_source_rgb(cr, 0.95, 0.9, 0.7);
        cairo_fill(cr);
        // A dark gabled outline standing on the lower edge, its peak at x = 500 midway between the
        // walls at 200 and 800. The pale disc starts at x = 995 and stays clear of it.
        cairo_move_to(cr, 200, 400);
        cairo_line_to(cr, 200, 170);
        cairo_line_to(cr, 500, 60);
        cairo_line_to(cr, 800, 170);
        cairo_line_to(cr, 800, 400);
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, 0.05, 0.04, 0.08);
        cairo_fill(cr);
    });
    writePicture(context.out, "shared/images/menubackgrounds/menu_harbor.png", 1280, 400, [](cairo_t* cr) {
        paintGradient(cr, 0, 0, 0, 400, {0.1, 0.12, 0.3}, {0.45, 0.3, 0.5});
        cairo_set_source_rgb(cr, 0.08, 0.08, 0.15);
        // Ten blocks, 110 wide with gaps of 20, the last ending exactly at 1280. The remainder
        // varies the roofs without random numbers, so each run gives the same skyline: the first
        // tops are 160, 197, 234 and 181. The height of 400 runs off the lower edge, where it is
        // clipped.
        for (int i = 0; i < 10; ++i) cairo_rectangle(cr, i * 130, 160 + (i * 37) % 90, 110, 400);
        cairo_fill(cr);
    });
    writePicture(context.out, "shared/images/menubackgrounds/menu_limo.png", 1280, 400,
                 [](cairo_t* cr) { paintGradient(cr, 0, 0, 0, 400, {0.45, 0.2, 0.5}, {1, 0.6, 0.4}); });
    writePicture(context.out, "shared/images/menubackgrounds/menu_christmas.png", 1280, 400,
                 [](cairo_t* cr) { paintGradient(cr, 0, 0, 0, 400, {0.6, 0.15, 0.2}, {0.95, 0.9, 0.95}); });
    writePicture(context.out, "shared/images/menubackgrounds/menu_school.png", 1280, 400,
                 [](cairo_t* cr) { paintGradient(cr, 0, 0, 0, 400, {0.55, 0.75, 1}, {1, 0.8, 0.9}); });
    writePicture(context.out, "shared/images/menubackgrounds/menu_tank.png", 1280, 400,
                 [](cairo_t* cr) { paintGradient(cr, 0, 0, 0, 400, {0.85, 0.55, 0.3}, {0.5, 0.4, 0.3}); });
    writePicture(context.out, "shared/images/menubackgrounds/menu_harborStreets.png", 1280, 400,
                 [](cairo_t* cr) { paintGradient(cr, 0, 0, 0, 400, {0.08, 0.12, 0.2}, {0.25, 0.35, 0.45}); });
    // Song selection and the options draw their own tint over this grey.
    writePicture(context.out, "shared/images/menuDesat.png", 1280, 720,
                 [](cairo_t* cr) { paintGradient(cr, 0, 0, 1280, 720, {0.85, 0.85, 0.85}, {0.55, 0.55, 0.55}); });
}

// A framed button or card: a rounded panel with a word on it.
void writePanel(const Context& context, const FontFace& font, const std::string& path, int width, int height,
                const std::string& text, Colour panel, double textSize) {
    writePicture(context.out, path, width, height, [&](cairo_t* cr) {
        // The path is inset by 3, half the border's width of 6, so the border's outer edge meets
        // the picture's edge instead of being cut off. With corners of radius 18, a panel needs at
        // least 42 in each direction or the arcs would overlap.
        const double r = 18, w = width - 6, h = height - 6;
        cairo_new_sub_path(cr);
        // The corners go clockwise from the top right. Cairo joins each arc to the one before with
        // a straight line, which makes the sides, and closing the path adds the top edge; another
        // order would cross the lines.
        cairo_arc(cr, 3 + w - r, 3 + r, r, -kPi / 2, 0);
        cairo_arc(cr, 3 + w - r, 3 + h - r, r, 0, kPi / 2);
        cairo_arc(cr, 3 + r, 3 + h - r, r, kPi / 2, kPi);
        cairo_arc(cr, 3 + r, 3 + r, r, kPi, 3 * kPi / 2);
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, panel.r, panel.g, panel.b);
        // The path is kept for the border, which is stroked over the fill.
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 6);
        cairo_set_source_rgb(cr, 0.08, 0.05, 0.12);
        cairo_stroke(cr);
        const Lettering word{text, textSize, {1, 1, 1}};
        int tw, th;
        // The word is measured only to centre it, not to shrink it. If it is wider than the panel
        // the offset turns negative and the text runs over both sides, so the caller must pass a
        // size that fits.
        letteringSize(font, word, tw, th);
        drawLettering(cr, font, (width - tw) / 2.0, (height - th) / 2.0, word);
    });
}

// Song selection: a pulsing backdrop and one card per song.
void writeFreeplay(const Context& context) {
    const std::string folder = "shared/images/Hollowtinkers_Menu/";
    Sheet backdrop;
    backdrop.animation("ek-background", 8, 640, 360, [](cairo_t* cr, int f) {
        cairo_set_source_rgb(cr, 0.1, 0.16, 0.3);
        cairo_paint(cr);
        // From the largest disc to the smallest, because each is filled whole and covers the
        // middle of the one before; what remains visible is a ring.
        for (int ring = 6; ring > 0; --ring) {
            // Discs grow by 70 / 8 = 8.75 per frame. The innermost goes from 70 to 131.25, so it
            // stays below 140, where the next one starts.
            const double r = ring * 70 + f * 70 / 8.0;
            cairo_arc(cr, 320, 180, r, 0, 2 * kPi);
            // Odd and even rings take different shades, which keeps neighbours apart.
            const double shade = ring % 2 ? 0.22 : 0.16;
            cairo_set_source_rgb(cr, shade * 0.8, shade, shade * 1.6);
            cairo_fill(cr);
        }
    });
    backdrop.write(context.out, folder + "Ek_Freeplay");
    const FontFace font(context.boldFont);
    writePanel(context, font, folder + "NP_FreeplayIcon.png", 280, 200, "NOCTURNAL", {0.3, 0.2, 0.6}, 34);
    writePanel(context, font, folder + "TLM_FreeplayIcon.png", 280, 200, "LION'S MOUTH", {0.7, 0.45, 0.15}, 28);
    writePanel(context, font, folder + "Back.png", 140, 70, "BACK", {0.6, 0.15, 0.2}, 30);
    // This one goes to the second menu's folder, not to the folder used above.
    writePanel(context, font, "shared/images/Hollowtinkers_2_Menu/Next_Kii.png", 120, 100, ">>", {0.2, 0.6, 0.4}, 40);
}

// The second main menu: three backdrops, its title, buttons and the song panel, under a TV frame.
void writeSecondMenu(const Context& context) {
    const std::string folder = "shared/images/Hollowtinkers_2_Menu/";
    const std::pair<const char*, Colour> backdrops[] = {
        {"MainMenu_Ek", {0.15, 0.3, 0.45}}, {"MainMenu_Pembo", {0.4, 0.2, 0.35}}, {"MainMenu_Mevvo", {0.2, 0.35, 0.2}}};
    for (const auto& [key, colour] : backdrops) {
        // The colour is captured by value; capturing a name from a structured binding this way
        // needs C++20.
        writePicture(context.out, folder + key + ".png", 1280, 720, [colour](cairo_t* cr) {
            cairo_set_source_rgb(cr, colour.r, colour.g, colour.b);
            cairo_paint(cr);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.06);
            // Discs are filled one at a time, so where two overlap the white adds up: two layers
            // of 0.06 cover about 0.116. It also empties the path, without which cairo would draw
            // a line from each circle to the next. The sine keeps the centres between y = 160 and
            // 560.
            for (int i = 0; i < 12; ++i) {
                cairo_arc(cr, 110 * i + 40, 360 + 200 * std::sin(i * 1.3), 90, 0, 2 * kPi);
                cairo_fill(cr);
            }
        });
    }
    const FontFace font(context.boldFont);
    writeLettering(context, font, folder + "Title_Kii.png", {"GROOBA", 110, kGold});
    writeLettering(context, font, folder + "M_Freeplay.png", {"FREEPLAY", 70, kSky});
    writeLettering(context, font, folder + "M_Settings.png", {"SETTINGS", 70, kSky});
    writeLettering(context, font, folder + "M_Quit.png", {"QUIT", 70, kPink});
    writeLettering(context, font, folder + "F_Select.png", {"SELECT A SONG", 60, kGold});
    writePanel(context, font, folder + "F_MP.png", 360, 110, "MORNING PATROL", {0.25, 0.45, 0.7}, 30);
    writeLettering(context, font, folder + "F_Back.png", {"BACK", 60, kPink});
    writePanel(context, font, folder + "F_MPPhoto.png", 420, 260, "ON PATROL", {0.9, 0.6, 0.3}, 40);
    writePicture(context.out, folder + "tv_overlay.png", 640, 360, [](cairo_t* cr) {
        cairo_set_source_rgba(cr, 0, 0, 0, 0.18);
        // One dark line in every four, 90 in all, gathered into a single fill.
        for (int y = 0; y < 360; y += 4) cairo_rectangle(cr, 0, y, 640, 1);
        cairo_fill(cr);
        // The stroke is centred on the picture's edge, so half of its 24 is clipped and a frame 12
        // wide remains. It is opaque and comes last, covering the ends of the lines.
        cairo_rectangle(cr, 0, 0, 640, 360);
        cairo_set_line_width(cr, 24);
        cairo_set_source_rgb(cr, 0.05, 0.05, 0.06);
        cairo_stroke(cr);
    });
}

// The options' check box: a box whose tick draws itself in ("checkbox anim") or out ("reverse").
void writeCheckBox(const Context& context) {
    constexpr int kSize = 120;
    // Draws the box with its tick at a given share of its length, from 0 for an empty box to 1 for
    // a full tick. The frames below differ only in this value.
    const auto box = [](cairo_t* cr, double tick) {
        cairo_rectangle(cr, 14, 14, kSize - 28, kSize - 28);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 8);
        cairo_set_source_rgb(cr, 0.08, 0.05, 0.12);
        cairo_stroke(cr);
        // Leaving here keeps an unticked box empty; a stroke of no length with round caps would
        // still leave a dot.
        if (tick <= 0) return;
        // The tick's two strokes, drawn up to `tick` of their length.
        const double x0 = 30, y0 = 62, x1 = 52, y1 = 86, x2 = 100, y2 = 22;
        // The first half of the range draws the short stroke, the second half the long one. At
        // 0.75 the first is complete and the second half done, so the tick ends at (76, 54).
        const double first = std::min(1.0, tick * 2), second = std::max(0.0, tick * 2 - 1);
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x0 + (x1 - x0) * first, y0 + (y1 - y0) * first);
        if (second > 0) cairo_line_to(cr, x1 + (x2 - x1) * second, y1 + (y2 - y1) * second);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, 14);
        cairo_set_source_rgb(cr, 0.2, 0.75, 0.3);
        cairo_stroke(cr);
    };
    Sheet sheet;
    sheet.frame("checkbox0000", kSize, kSize, [box](cairo_t* cr) { box(cr, 0); });
    // Frames run from 1/6 to a full tick, since the empty box is already a frame of its own. The 0
    // in the name keeps it from being a prefix of the reverse animation's name.
    sheet.animation("checkbox anim0", 6, kSize, kSize, [box](cairo_t* cr, int f) { box(cr, (f + 1) / 6.0); });
    // Starts at 5/6 and ends at exactly 0, so the last frame matches the unticked box.
    sheet.animation("checkbox anim reverse", 6, kSize, kSize, [box](cairo_t* cr, int f) { box(cr, 1 - (f + 1) / 6.0); });
    sheet.frame("checkbox finish0000", kSize, kSize, [box](cairo_t* cr) { box(cr, 1); });
    sheet.write(context.out, "shared/images/checkboxanim");
}

// The loading screen's logo and the little mascot that runs and spins while songs load.
void writeLoadingScreen(const Context& context) {
    const FontFace font(context.boldFont);
    writeLettering(context, font, "shared/images/loading_screen/icon.png", {"GROOBA", 90, kGold});
    Look mascot{{1, 0.85, 0.75}, {0.55, 0.3, 0.75}, {0.3, 0.75, 0.7}, {0.25, 0.3, 0.45}, {0.95, 0.95, 1}, {1, 0.6, 0.8}, 130};
    mascot.longHair = true;
    mascot.microphone = false;
    mascot.facingLeft = false;
    Sheet sheet;
    // Both animations use the same frame size and the same mascot, so switching between them does
    // not move or resize the figure.
    sheet.animation("run", 8, 120, 170, [&mascot](cairo_t* cr, int f) {
        Pose p = walkingPose(f, 8, 0.35);
        p.leanX = 0.04;
        p.mouth = 0.3;
        drawFigure(cr, mascot, p, 120, 170);
    });
    sheet.animation("spin", 8, 120, 170, [&mascot](cairo_t* cr, int f) {
        // Narrowing the figure by a cosine makes it seem to turn: the width is 1 in frame 0, about
        // 0.71 in frame 1 and -1 in frame 4, where it is mirrored. Moving the origin to the
        // frame's middle first makes it turn about its own axis instead of the left edge.
        cairo_translate(cr, 60, 90);
        cairo_scale(cr, std::cos(f / 8.0 * 2 * kPi), 1);
        cairo_translate(cr, -60, -90);
        Pose p;
        p.frontArm = p.backArm = 0.8;
        p.mouth = 0.8;
        drawFigure(cr, mascot, p, 120, 170);
    });
    sheet.write(context.out, "shared/images/loading_screen/quibb");
}

// The key binding page's mode picture: two 82 × 60 frames side by side, a keyboard, then a gamepad.
void writeControllerType(const Context& context) {
    writePicture(context.out, "shared/images/controllertype.png", 164, 60, [](cairo_t* cr) {
        // Only adds the shape to the path; the caller sets the colour and fills. The radius may be
        // at most half the shorter side.
        const auto rounded = [cr](double x, double y, double w, double h, double r) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
            cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
            cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
            cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
            cairo_close_path(cr);
        };
        // Keyboard: a slab with three rows of keys and a space bar.
        rounded(4, 12, 74, 36, 5);
        cairo_set_source_rgb(cr, 0.85, 0.85, 0.9);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.28);
        // Each row is shifted 2 to the right of the one above, like a real keyboard. The last key
        // of the lowest row ends at 9 + 58.8 + 4 + 6 = 77.8, just inside the slab's edge at 78, so
        // there is no room for wider keys.
        for (int row = 0; row < 3; ++row)
            for (int key = 0; key < 8; ++key) cairo_rectangle(cr, 9 + key * 8.4 + row * 2, 16 + row * 8, 6, 6);
        cairo_rectangle(cr, 24, 40, 34, 5);
        cairo_fill(cr);
        // Gamepad: a rounded body with a cross on the left and four buttons on the right.
        rounded(88, 16, 72, 32, 14);
        cairo_set_source_rgb(cr, kSky.r * 0.8, kSky.g * 0.8, kSky.b * 0.8);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.15, 0.15, 0.2);
        // Two bars crossing at (108, 32). They are wound the same way, so the shared middle is
        // filled and not cut out.
        cairo_rectangle(cr, 100, 29, 16, 6);
        cairo_rectangle(cr, 105, 24, 6, 16);
        cairo_fill(cr);
        const Colour buttons[] = {kPink, kGold, {0.45, 1, 0.45}, {0.5, 0.6, 1}};
        // Centres around (140, 32) in the order top, right, bottom, left. Colours are paired by
        // index, so both arrays need an entry for each turn of the loop.
        const double at[][2] = {{140, 26}, {148, 32}, {140, 38}, {132, 32}};
        for (int b = 0; b < 4; ++b) {
            cairo_set_source_rgb(cr, buttons[b].r, buttons[b].g, buttons[b].b);
            cairo_arc(cr, at[b][0], at[b][1], 3.5, 0, 2 * kPi);
            cairo_fill(cr);
        }
    });
}

// The chart editor's small pictures: the vortex cursor (a white arrow pointing at the grid, tinted
// by the beat snap), the event column's icon and the autosave notice (a floppy disk).
void writeChartEditorIcons(const Context& context) {
    writePicture(context.out, "shared/images/editors/vortex_indicator.png", 40, 40, [](cairo_t* cr) {
        cairo_move_to(cr, 4, 8);
        cairo_line_to(cr, 36, 20);
        cairo_line_to(cr, 4, 32);
        // This fourth point pulls the back edge in from x = 4 to 12, giving the arrow its notch.
        cairo_line_to(cr, 12, 20);
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill(cr);
    });
    writePicture(context.out, "shared/images/editors/eventIcon.png", 60, 60, [](cairo_t* cr) {
        cairo_arc(cr, 30, 30, 26, 0, 2 * kPi);
        cairo_set_source_rgb(cr, kGold.r, kGold.g, kGold.b);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.15, 0.12, 0.1);
        // Bar and dot of an exclamation mark, both centred on the disc at x = 30.
        cairo_rectangle(cr, 26, 12, 8, 24);
        cairo_rectangle(cr, 26, 41, 8, 8);
        cairo_fill(cr);
    });
    writePicture(context.out, "shared/images/editors/autosave.png", 120, 120, [](cairo_t* cr) {
        cairo_rectangle(cr, 10, 10, 100, 100);
        cairo_set_source_rgb(cr, 0.25, 0.35, 0.6);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.9, 0.9, 0.92);
        // The metal shutter at the top and the label at the bottom, in one light colour.
        cairo_rectangle(cr, 30, 10, 60, 36);
        cairo_rectangle(cr, 24, 64, 72, 46);
        cairo_fill(cr);
        // The body's colour again, painted over the shutter so that the slot looks cut through.
        cairo_set_source_rgb(cr, 0.25, 0.35, 0.6);
        cairo_rectangle(cr, 70, 16, 12, 24);
        cairo_fill(cr);
    });
}

}  // namespace

// The writers are local to this file and reached only through this table, so a new one must be
// added here to run. Each name is paired with the function that draws that part.
std::vector<Step> menuSteps() {
    return {{"title splash", writeTitleSplash}, {"main menu", writeMainMenu}, {"story menu", writeStoryMenu},
            {"song selection", writeFreeplay}, {"second main menu", writeSecondMenu}, {"check box", writeCheckBox},
            {"loading screen", writeLoadingScreen}, {"controller type", writeControllerType},
            {"chart editor icons", writeChartEditorIcons}};
}
