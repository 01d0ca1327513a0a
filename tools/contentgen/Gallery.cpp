/*
 * Paints the gallery's pictures and screen furniture and the backdrops for the options pages. The
 * picture list drives the cards: an entry's name becomes the file name, its caption is lettered on
 * the card, and its position in the list picks the colours and the pose. The two steps returned at
 * the end share no state, and the one that needs a font opens it itself.
 */
#include "Gallery.h"

#include <cmath>
#include <numbers>

#include "Figure.h"
#include "Lettering.h"
#include "Paint.h"
#include "Sheet.h"

namespace {

constexpr double kPi = std::numbers::pi;

// A picture card: a coloured sky, a stage floor, a figure and the caption across the top.
void writeCard(const Context& context, const FontFace& font, const std::string& path, const GalleryEntry& entry, int index) {
    writePicture(context.out, path, 640, 360, [&font, &entry, index](cairo_t* cr) {
        // The sines are offset from each other so the channels vary separately. Red and green stay
        // within 0.05 to 0.65 and blue within 0.15 to 0.75, so no index leaves the valid range.
        const double hue = index * 0.37;
        cairo_set_source_rgb(cr, 0.35 + 0.3 * std::sin(hue), 0.35 + 0.3 * std::sin(hue + 2), 0.45 + 0.3 * std::sin(hue + 4));
        cairo_paint(cr);
        cairo_rectangle(cr, 0, 290, 640, 70);
        cairo_set_source_rgb(cr, 0.3, 0.2, 0.15);
        cairo_fill(cr);
        // The different remainders keep neighbouring cards from looking alike, and the same index
        // gives the same card on each run. Index 5 has red 0.7 and blue 0.8 in the top, no cap,
        // faces right, holds the front arm at 0.45 and opens the mouth by 0.8.
        Look look{{1, 0.86, 0.72}, {0.2, 0.2, 0.3}, {0.2 + 0.1 * (index % 7), 0.4, 0.8 - 0.1 * (index % 5)},
                  {0.2, 0.25, 0.4}, {0.9, 0.9, 0.95}, {0.9, 0.5, 0.2}, 200};
        look.cap = index % 2 == 0;
        look.facingLeft = index % 3 == 0;
        Pose pose;
        pose.frontArm = 0.3 + 0.15 * (index % 4);
        pose.mouth = (index % 3) * 0.4;
        cairo_save(cr);
        // Centres the 200 pixel wide figure at x 320, the middle of the card, and puts its frame's
        // bottom at y 310, which is 20 pixels below the floor's far edge, so it stands on the
        // floor.
        cairo_translate(cr, 220, 10);
        drawFigure(cr, look, pose, 200, 300);
        cairo_restore(cr);
        const Lettering caption{entry.caption, 26, {1, 1, 1}};
        drawLettering(cr, font, 16, 16, caption);
    });
}

void writeGallery(const Context& context) {
    const std::string folder = "shared/images/Hollowtinkers_Menu/Gallery/";
    const FontFace font(context.boldFont);
    int index = 0;
    // Moving or inserting an entry changes the look of the cards after it, because the index
    // counts list positions.
    for (const GalleryEntry& entry : galleryPictures()) writeCard(context, font, folder + "ImagesG/" + entry.name + ".png", entry, index++);
    // The frame around the media and the dimmed border of the screen.
    writePicture(context.out, folder + "limit.png", 530, 305, [](cairo_t* cr) {
        // The 8 pixel stroke is centred on this rectangle, so it reaches exactly to the picture's
        // edge and leaves a clear opening of 514 by 289.
        cairo_rectangle(cr, 4, 4, 522, 297);
        cairo_set_line_width(cr, 8);
        cairo_set_source_rgb(cr, 1, 0.85, 0.35);
        cairo_stroke(cr);
    });
    writePicture(context.out, folder + "Frontground.png", 640, 360, [](cairo_t* cr) {
        cairo_rectangle(cr, 0, 0, 640, 360);
        cairo_rectangle(cr, 180, 95, 280, 170);
        // With the even-odd rule the inner rectangle becomes a centred 280 by 170 hole. The
        // default winding rule would fill it, as both rectangles run the same way.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_set_source_rgba(cr, 0.1, 0.05, 0.18, 0.85);
        cairo_fill(cr);
    });
    for (int side = 0; side < 2; ++side) {
        writePicture(context.out, folder + (side ? "ButtonRight.png" : "ButtonLeft.png"), 80, 100, [side](cairo_t* cr) {
            // The two arrows mirror each other about x 40, and the gaps at the edges leave room
            // for the outline's pointed corners.
            const double tip = side ? 72 : 8, back = side ? 10 : 70;
            cairo_move_to(cr, tip, 50);
            cairo_line_to(cr, back, 8);
            cairo_line_to(cr, back, 92);
            cairo_close_path(cr);
            cairo_set_source_rgb(cr, 1, 0.85, 0.35);
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, 5);
            cairo_set_source_rgb(cr, 0.08, 0.05, 0.12);
            cairo_stroke(cr);
        });
    }
}

// Backdrops the options pages choose between: an animated sheet and a still picture.
void writeOptionsBackdrops(const Context& context) {
    Sheet mevvo;
    mevvo.animation("mevvo_background", 8, 640, 360, [](cairo_t* cr, int f) {
        cairo_set_source_rgb(cr, 0.12, 0.25, 0.18);
        cairo_paint(cr);
        cairo_set_source_rgba(cr, 0.5, 0.9, 0.6, 0.15);
        for (int i = 0; i < 16; ++i) {
            // Each disc moves 10 pixels right per frame and wraps at 700. Disc 7 is at x 669 in
            // frame 2 and at -21 in frame 3, so it leaves on the right and returns on the left.
            // Radii run from 18 to 36.
            cairo_arc(cr, std::fmod(i * 97.0 + f * 10, 700) - 30, 40 + (i * 53) % 300, 18 + i % 4 * 6, 0, 2 * kPi);
            cairo_fill(cr);
        }
    });
    mevvo.write(context.out, "shared/images/Hollowtinkers_Menu/Mevvo_BG");
    writePicture(context.out, "shared/images/Hollowtinkers_Menu/Rumrum_BG.png", 1280, 720,
                 [](cairo_t* cr) { paintGradient(cr, 0, 0, 0, 720, {0.35, 0.15, 0.1}, {0.12, 0.05, 0.08}); });
}

}  // namespace

const std::vector<GalleryEntry>& galleryPictures() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference. Names must differ, since each one makes a file path.
    static const std::vector<GalleryEntry> pictures = {
        {"The_Skarrow_on_the_beach", "On the beach"}, {"Scrapped_TLM", "Scrapped ideas"},  {"Scrapped_Ek", "Scrapped design"},
        {"Que_te_pasa", "Erm..."},                    {"Older_TLM", "An older take"},      {"Older_sketch_of_Freeplay", "Early sketch"},
        {"Older_MoringPatrol", "Old patrol"},         {"ok", "Swapped"},                    {"NocturnalLunnet", "Night duet"},
        {"NightTest", "Night render"},                {"holacomoandan", "Hola"},           {"Hi", "Hi"},
        {"el_inicio", "Where it began"},              {"CuriBienPerron", "Based on facts"}, {"Chambea_dice", "Back to work"},
        {"GalleryMenu", "Goofy walk"},                {"Captura_de_pantalla_31981", "Poses"}, {"Screenshot", "Work in progress"},
    };
    return pictures;
}

const std::vector<GalleryEntry>& galleryVideos() {
    // Only names and captions: neither step here reads this list.
    static const std::vector<GalleryEntry> videos = {{"yurpapa", "MAMACOCO"},    {"olderNP", "OLD NIGHT"},  {"PemboDodov", "WHY"},
                                                     {"StopTevrik", "STOP"},     {"PUT_THE_GUN_DOWN", "SHAKE IT"}, {"WhileTheMod", "SHOES"}};
    return videos;
}

std::vector<Step> gallerySteps() { return {{"gallery", writeGallery}, {"options backdrops", writeOptionsBackdrops}}; }
