#include "Letters.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <optional>

#include "FontFace.h"
#include "Sheet.h"

namespace {

constexpr double kFontSize = 62;
constexpr int kMargin = 4;        // room for the bold outline on the sides and the top
constexpr int kWobbleFrames = 3;  // letters shiver a little while they loop

const std::string kLetters = "abcdefghijklmnopqrstuvwxyz";
const std::string kDigits = "0123456789";

// Characters whose frame names would be awkward as they stand get a word instead.
const std::map<char, std::string> kSymbolNames = {
    {'?', "question"},  {'!', "exclamation"}, {'.', "period"},     {',', "comma"},      {'\'', "apostrophe"},
    {'"', "quote"},     {'-', "dash"},        {'+', "plus"},       {'(', "left paren"}, {')', "right paren"},
    {'*', "asterisk"},  {':', "colon"},       {';', "semicolon"},  {'/', "slash"},      {'\\', "backslash"},
    {'<', "less"},      {'>', "greater"},     {'&', "ampersand"},  {'%', "percent"},    {'#', "hashtag"},
    {'@', "at"},        {'$', "dollar"},      {'_', "underscore"}, {'=', "equals"},     {'[', "left bracket"},
    {']', "right bracket"}, {'^', "caret"},   {'~', "tilde"},      {'|', "pipe"},
};

// A glyph's ink box relative to its baseline origin.
struct Ink {
    double left, top, width, height;
    double bottom() const { return top + height; }  // positive below the baseline
};

Ink measure(const FontFace& font, const std::string& glyph) {
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(scratch);
    font.use(cr, kFontSize);
    cairo_text_extents_t e;
    cairo_text_extents(cr, glyph.c_str(), &e);
    cairo_destroy(cr);
    cairo_surface_destroy(scratch);
    return {e.x_bearing, e.y_bearing, e.width, e.height};
}

// One letter animation: the glyph with its baseline `below` above the frame's bottom edge (by
// default its ink bottom on that edge), so the table shift of `below` puts it on the row's
// baseline.
void addLetter(Sheet& sheet, const FontFace& font, const std::string& name, const std::string& glyph, bool bold,
               std::optional<double> below = std::nullopt) {
    const Ink ink = measure(font, glyph);
    const double descent = below.value_or(ink.bottom());
    const int width = int(std::ceil(ink.width)) + 2 * kMargin;
    const int height = int(std::ceil(descent - ink.top)) + kMargin;
    sheet.animation(name, kWobbleFrames, width, height, [&font, ink, glyph, bold, height, descent](cairo_t* cr, int frame) {
        const double wobble = frame == 1 ? 1.0 : frame == 2 ? -1.0 : 0.0;
        cairo_translate(cr, kMargin - ink.left + wobble * 0.6, height - descent - std::abs(wobble) * 0.4);
        font.use(cr, kFontSize);
        cairo_text_path(cr, glyph.c_str());
        if (bold) {
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_set_line_width(cr, 7);
            cairo_set_source_rgb(cr, 0.05, 0.05, 0.08);
            cairo_stroke_preserve(cr);
            cairo_set_source_rgb(cr, 1, 1, 1);
        } else {
            cairo_set_source_rgb(cr, 0.08, 0.08, 0.1);
        }
        cairo_fill(cr);
    });
}

std::string upper(char c) { return std::string(1, char(std::toupper(static_cast<unsigned char>(c)))); }

// A face button of a PlayStation pad: a dark disc with its symbol outlined in the symbol's colour.
void addButton(Sheet& sheet, const std::string& name, bool square) {
    constexpr int kSize = 56;
    sheet.animation(name, kWobbleFrames, kSize, kSize, [square](cairo_t* cr, int frame) {
        const double c = kSize / 2.0, wobble = frame == 1 ? 0.6 : frame == 2 ? -0.6 : 0.0;
        cairo_arc(cr, c + wobble, c, c - 2, 0, 2 * std::numbers::pi);
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.14);
        cairo_fill(cr);
        if (square) {
            cairo_rectangle(cr, c - 12 + wobble, c - 12, 24, 24);
            cairo_set_source_rgb(cr, 0.95, 0.55, 0.8);
        } else {
            cairo_move_to(cr, c + wobble, c - 14);
            cairo_line_to(cr, c + 14 + wobble, c + 11);
            cairo_line_to(cr, c - 14 + wobble, c + 11);
            cairo_close_path(cr);
            cairo_set_source_rgb(cr, 0.3, 0.85, 0.75);
        }
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    });
}

}  // namespace

void writeLetters(const Context& context) {
    const FontFace font(context.boldFont);
    Sheet sheet;
    nlohmann::json characters = nlohmann::json::object();
    std::string allowed;
    const auto shift = [&](const std::string& glyph) { return -std::round(measure(font, glyph).bottom()); };

    for (char c : kLetters) {
        const std::string base(1, c);
        // Both plain cases of a letter take its one table shift: each is drawn with its baseline
        // the deeper ink bottom of the two above the frame's bottom, so capitals stay on the line
        // that a lower-case descender leaves.
        const double below = std::round(std::max(measure(font, base).bottom(), measure(font, upper(c)).bottom()));
        addLetter(sheet, font, base + " lowercase", base, false, below);
        addLetter(sheet, font, base + " uppercase", upper(c), false, below);
        addLetter(sheet, font, base + " bold", upper(c), true);
        allowed += c;
        if (below != 0) characters[base] = {{"normal", {0, -below}}};
    }
    for (char c : kDigits) {
        const std::string base(1, c);
        addLetter(sheet, font, base + " normal", base, false);
        addLetter(sheet, font, base + " bold", base, true);
        allowed += c;
    }
    for (const auto& [c, name] : kSymbolNames) {
        const std::string glyph(1, c);
        addLetter(sheet, font, name + " normal", glyph, false);
        addLetter(sheet, font, name + " bold", glyph, true);
        allowed += c;
        nlohmann::json entry = {{"animation", name}};
        if (const double y = shift(glyph); y != 0) {
            entry["normal"] = {0, y};
            entry["bold"] = {0, y};
        }
        characters[glyph] = entry;
    }
    sheet.write(context.out, "shared/images/alphabet");
    context.out.json("shared/images/alphabet.json", {{"allowed", allowed}, {"characters", characters}});

    // The key binding page shows the square and triangle buttons, whose names are "[" and "]",
    // from this sheet when the pad is a PlayStation one.
    Sheet buttons;
    for (const char* weight : {" normal", " bold"}) {
        addButton(buttons, kSymbolNames.at('[') + weight, true);
        addButton(buttons, kSymbolNames.at(']') + weight, false);
    }
    buttons.write(context.out, "shared/images/alphabet_playstation");
}
