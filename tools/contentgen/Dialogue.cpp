/*
 * Draws the dialogue art (speech bubbles, talking portraits, pixel text boxes) and writes the
 * dialogue texts, all below "shared/" through context.out. dialogueSteps hands out four functions
 * that take only the Context and share no other state. The art functions give a Sheet named
 * animations, with a frame count, a frame size and a callback that paints one frame with cairo,
 * and then write it. Names tie the outputs together: portrait names, animation names and song
 * folders are repeated as strings in the JSON, Lua and text, and have to agree.
 */
#include "Dialogue.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "Characters.h"
#include "Figure.h"
#include "Sheet.h"

namespace {

constexpr double kPi = std::numbers::pi;

// The speech bubble: a rounded box, or a spiky one when angry, with a tail toward the speaker
// (lower right; the game mirrors it for left speakers) or straight down for a centre speaker.
// `open` grows it from its middle (0 .. 1); `wobble` shifts the outline a little between frames.
void drawBubble(cairo_t* cr, double width, double height, double open, bool angry, bool center, double wobble) {
    // The centre ignores the lowest 60 pixels, which are left to the tail. In a 1200 by 330 frame
    // it is (600, 135), and the box spans x 40 to 1160 and y 20 to 260.
    const double cx = width / 2, cy = (height - 60) / 2;
    // Moving the centre to the origin, scaling and moving back makes the bubble grow in place,
    // tail and line widths included. The floor of 0.05 keeps the matrix invertible; a scale of 0
    // would put the cairo context into an error state.
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, std::max(open, 0.05), std::max(open, 0.05));
    cairo_translate(cr, -cx, -cy);
    const double left = 40, top = 20, right = width - 40, bottom = height - 70;
    if (angry) {
        // The count has to be even: long and short points alternate, and point 28 falls on point 0
        // again, so both must be long for the outline to meet itself.
        const int spikes = 28;
        for (int i = 0; i <= spikes; ++i) {
            const double a = i * 2 * kPi / spikes;
            // Tips reach 1.04 of the half-size and notches 0.92. The sine moves each by at most
            // 0.02, so the outline trembles without tips and notches trading places.
            const double r = (i % 2 ? 0.92 : 1.04) + 0.02 * std::sin(a * 3 + wobble);
            const double x = cx + std::cos(a) * (right - left) / 2 * r, y = cy + std::sin(a) * (bottom - top) / 2 * r;
            i ? cairo_line_to(cr, x, y) : cairo_move_to(cr, x, y);
        }
        cairo_close_path(cr);
    } else {
        // The corner radius stays between 56 and 64. The arcs run clockwise from the top right,
        // and cairo joins one to the next with a straight line, which draws the sides.
        const double radius = 60 + 4 * std::sin(wobble);
        cairo_new_sub_path(cr);
        cairo_arc(cr, right - radius, top + radius, radius, -kPi / 2, 0);
        cairo_arc(cr, right - radius, bottom - radius, radius, 0, kPi / 2);
        cairo_arc(cr, left + radius, bottom - radius, radius, kPi / 2, kPi);
        cairo_arc(cr, left + radius, top + radius, radius, kPi, 1.5 * kPi);
        cairo_close_path(cr);
    }
    // Filling keeps the path so that the same outline can be stroked on top; the stroke then
    // clears it, so the tail starts from an empty path.
    const auto paint = [cr, angry] {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.08, 0.08, 0.1);
        cairo_set_line_width(cr, angry ? 8 : 6);
        cairo_stroke(cr);
    };
    paint();
    // The tail over the box's edge, outlined on its two sides only.
    const double tailX = center ? cx : right - 220;
    // The path is left open on purpose: the fill closes it by itself, but the stroke skips the
    // missing side. On the rounded box the base lies 10 pixels inside the lower edge, so the white
    // fill hides the border there and box and tail look like one shape.
    cairo_move_to(cr, tailX - 40, bottom - 10);
    cairo_line_to(cr, center ? tailX : tailX + 70, height - 8);
    cairo_line_to(cr, tailX + 40, bottom - 10);
    paint();
}

void writeSpeechBubble(const Context& context) {
    constexpr int kWidth = 1200, kHeight = 330, kOpenFrames = 4;
    struct Kind {
        const char *loop, *open;
        bool angry, center;
    };
    // One sheet holds all four kinds, 4 opening and 2 looping frames each, 24 in total. The
    // callbacks copy k because the list of kinds ends with the loop, before the sheet is written.
    Sheet sheet;
    for (const Kind& k : {Kind{"speech bubble normal", "Speech Bubble Normal Open", false, false},
                          Kind{"AHH speech bubble", "speech bubble loud open", true, false},
                          Kind{"speech bubble middle", "Speech Bubble Middle Open", false, true},
                          Kind{"AHH Speech Bubble middle", "speech bubble Middle loud open", true, true}}) {
        // The opening scales are 0.25, 0.5, 0.75 and 1. The last one, with wobble 0, is the same
        // picture as the first looping frame, so the change of animation does not jump.
        sheet.animation(k.open, kOpenFrames, kWidth, kHeight, [k](cairo_t* cr, int f) {
            drawBubble(cr, kWidth, kHeight, (f + 1.0) / kOpenFrames, k.angry, k.center, 0);
        });
        sheet.animation(k.loop, 2, kWidth, kHeight,
                        [k](cairo_t* cr, int f) { drawBubble(cr, kWidth, kHeight, 1, k.angry, k.center, f * 1.5); });
    }
    sheet.write(context.out, "shared/images/speech_bubble");
}

// A speaking portrait of the JSON dialogue: the character's head talking (four frames of the
// mouth opening and closing) and at rest, with its file "images/dialogue/<name>.json".
void writePortrait(const Context& context, const std::string& name, const std::string& side) {
    constexpr int kSize = 400;
    const Look look = characterLook(name);
    Sheet sheet;
    // The mouth values are about 0.44, 0.84, 0.84 and 0.44: half a sine wave sampled at the middle
    // of each frame, so the loop closes as evenly as it opens.
    sheet.animation(name + " talk", 4, kSize, kSize, [&look](cairo_t* cr, int f) {
        drawHead(cr, look, kSize, false, 0.15 + 0.75 * std::sin((f + 0.5) / 4 * kPi));
    });
    sheet.animation(name + " idle", 1, kSize, kSize, [&look](cairo_t* cr, int) { drawHead(cr, look, kSize, false, 0.1); });
    sheet.write(context.out, "shared/images/dialogue/" + name + "Portrait");
    // The "talk" animation is what writeJsonDialogue asks for as "expression", and loop_name and
    // idle_name must equal the names given to the sheet above.
    context.out.json("shared/images/dialogue/" + name + ".json",
                     {{"image", name + "Portrait"},
                      {"dialogue_pos", side},
                      {"scale", 1},
                      {"position", {0, 0}},
                      {"no_antialiasing", false},
                      {"animations",
                       {{{"anim", "talk"}, {"loop_name", name + " talk"}, {"idle_name", name + " idle"},
                         {"loop_offsets", {0, 0}}, {"idle_offsets", {0, 0}}}}}});
}

// These names are the "portrait" values used in writeDialogueFiles; a new speaker there needs a
// portrait here as well.
void writePortraits(const Context& context) {
    writePortrait(context, "bf", "right");
    writePortrait(context, "dad", "left");
    writePortrait(context, "gf", "center");
}

// Pixel art of the week's palette, drawn without smoothing; the game enlarges it.
struct PixelBox {
    const char* sheet;
    const char* prefix;
    // More than 6 frames also turns on the flicker in drawPixelBox.
    int frames;
    Colour fill, border;
    bool jagged;
};

// The box grows around (110, 81) in its 220 by 110 frame. Height runs ahead of width and is full
// at two thirds open: at 0.4 the box is 80 by 27.6, at 0.8 it is 160 by 46.
void drawPixelBox(cairo_t* cr, const PixelBox& box, double open, int frame) {
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    const double width = 200 * open, height = 46 * std::min(1.0, open * 1.5);
    const double x = 110 - width / 2, y = 81 - height / 2;
    if (box.jagged) {
        cairo_move_to(cr, x, y);
        // Odd points move 4 pixels outward, up here and down along the lower edge. Points 0 and 10
        // are even, so the corners stay put.
        for (int i = 1; i <= 10; ++i) cairo_line_to(cr, x + width * i / 10.0, y + (i % 2 ? -4 : 0) * open);
        cairo_line_to(cr, x + width, y + height);
        for (int i = 9; i >= 0; --i) cairo_line_to(cr, x + width * i / 10.0, y + height + (i % 2 ? 4 : 0) * open);
        cairo_close_path(cr);
    } else {
        cairo_rectangle(cr, x, y, width, height);
    }
    const double flicker = box.frames > 6 && frame % 2 ? 0.85 : 1;
    cairo_set_source_rgb(cr, box.fill.r * flicker, box.fill.g * flicker, box.fill.b * flicker);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, box.border.r, box.border.g, box.border.b);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

void writePixelBoxes(const Context& context) {
    // The week's pink, its angry red and the spirit's dark red.
    const PixelBox boxes[] = {
        {"dialogueBox-pixel", "Text Box Appear instance 1", 6, {1, 0.93, 0.96}, {0.25, 0.13, 0.13}, false},
        {"dialogueBox-vevozaMad", "VEVOZA ANGRY IMPACT SPEECH instance 1", 6, {1, 0.85, 0.85}, {0.75, 0.1, 0.15}, true},
        {"dialogueBox-evil", "Spirit Textbox spawn instance 1", 12, {0.3, 0.02, 0.06}, {0.9, 0.2, 0.25}, false},
    };
    for (const PixelBox& box : boxes) {
        Sheet sheet;
        sheet.animation(box.prefix, box.frames, 220, 110, [&box](cairo_t* cr, int f) {
            // Dividing by one less than the frame count makes the last two frames full size: 6
            // frames give 0.2, 0.4, 0.6, 0.8, 1 and then 1.2, cut to 1.
            drawPixelBox(cr, box, std::min(1.0, (f + 1.0) / (box.frames - 1)), f);
        });
        sheet.write(context.out, std::string("shared/images/retro/pixelUI/") + box.sheet);
    }
    // The two rectangles overlap by one column; filled as one path under cairo's default winding
    // rule, they merge into a single shape.
    writePicture(context.out, "shared/images/retro/pixelUI/hand_textbox.png", 10, 8, [](cairo_t* cr) {
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        cairo_rectangle(cr, 0, 2, 7, 5);
        cairo_rectangle(cr, 6, 3, 4, 2);
        cairo_set_source_rgb(cr, 1, 0.88, 0.78);
        cairo_fill(cr);
    });
    writePicture(context.out, "shared/images/retro/spiritFaceForward.png", 40, 40, [](cairo_t* cr) {
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        drawHead(cr, characterLook("spirit"), 40, false, 0.6);
    });
    // The speakers' portraits slide up into place as they enter.
    struct Speaker {
        // Unlike PixelBox::sheet, this includes the "retro/" folder.
        const char* sheet;
        const char* prefix;
        const char* character;
    };
    for (const Speaker& s : {Speaker{"retro/vevozaPortrait", "Vevoza Portrait Enter", "vevoza"},
                             Speaker{"retro/bfPortrait", "Boyfriend portrait enter", "bf"}}) {
        const Look look = characterLook(s.character);
        Sheet sheet;
        sheet.animation(s.prefix, 4, 44, 44, [&look](cairo_t* cr, int f) {
            cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
            // The head starts 9 pixels low and rises by 3 per frame, reaching its place in the
            // last.
            cairo_translate(cr, 0, (3 - f) * 3);
            drawHead(cr, look, 44, false, 0.2);
        });
        sheet.write(context.out, std::string("shared/images/") + s.sheet);
    }
}

// A story dialogue of the JSON kind in the song's data folder, and the song script that opens it
// before the countdown the first time the song is played in story mode.
void writeJsonDialogue(const Context& context, const std::string& song,
                       const std::vector<std::pair<std::string, std::string>>& lines) {
    // The last character picks the box: "Then beat me first!" is angry, while "Hey, you made it!
    // Ready to learn the ropes?" is normal despite the "!" inside it.
    nlohmann::json list = nlohmann::json::array();
    for (const auto& [portrait, text] : lines)
        list.push_back({{"portrait", portrait}, {"expression", "talk"}, {"text", text}, {"boxState", text.ends_with("!") ? "angry" : "normal"},
                        {"speed", 0.05}, {"sound", ""}});
    context.out.json("shared/data/" + song + "/dialogue.json", {{"dialogue", list}});
    // The script opens dialogue.json by its bare name. It sets opened before the call, so that a
    // countdown started from within it takes the Function_Continue path instead of opening the
    // dialogue again.
    context.out.text("shared/data/" + song + "/dialogue.lua",
                     "-- Opens the song's dialogue before the countdown, once, in story mode.\n"
                     "local opened = false\n"
                     "function onStartCountdown()\n"
                     "\tif isStoryMode and not seenCutscene and not opened then\n"
                     "\t\topened = true\n"
                     "\t\t-- Without the file the countdown has already started from inside the call.\n"
                     "\t\tstartDialogue('dialogue')\n"
                     "\t\treturn Function_Stop\n"
                     "\tend\n"
                     "\treturn Function_Continue\n"
                     "end\n");
}

// The pixel week's dialogue: one ":speaker:text" line each, "dad" the opponent, "bf" the player.
void writePixelDialogue(const Context& context, const std::string& song, const std::vector<std::string>& lines) {
    // The song name appears twice in the path, as in "vevoza/vevozaDialogue.txt", and the last
    // line ends with a newline too.
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    context.out.text("shared/data/" + song + "/" + song + "Dialogue.txt", text);
}

// The song names are used directly as folder names, so they must already be in the form songPath
// produces: lower case, with "-" for spaces.
void writeDialogueFiles(const Context& context) {
    writeJsonDialogue(context, "tutorial", {{"gf", "Hey, you made it! Ready to learn the ropes?"},
                                            {"bf", "Beep bop!"},
                                            {"gf", "Follow the arrows and keep the beat. Easy!"}});
    writeJsonDialogue(context, "rozodov", {{"dad", "So you want to sing with my daughter?"},
                                           {"bf", "Bap!"},
                                           {"dad", "Then beat me first!"}});
    writePixelDialogue(context, "vevoza", {":dad:Oh, hi! You must be the new student.", ":bf:Beep?",
                                           ":dad:Let's sing together after class!"});
    writePixelDialogue(context, "blossoms", {":dad:You again? I thought I made myself clear.", ":bf:Bop!",
                                             ":dad:Fine. One more song. Don't get cocky."});
    writePixelDialogue(context, "brambles", {":dad:There is no leaving this place.", ":bf:...beep?",
                                             ":dad:Sing, then. Sing until it ends."});
}

}  // namespace

// No step reads what another has written, so their order is free.
std::vector<Step> dialogueSteps() {
    return {{"speech bubble", writeSpeechBubble},
            {"dialogue portraits", writePortraits},
            {"pixel dialogue box", writePixelBoxes},
            {"dialogue files", writeDialogueFiles}};
}
