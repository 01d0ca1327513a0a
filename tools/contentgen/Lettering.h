#pragma once

#include <string>

#include "Context.h"
#include "Figure.h"
#include "FontFace.h"

// Words as pictures: bold letters filled in a colour inside a thick dark outline.
struct Lettering {
    std::string text;
    double size;
    Colour fill;
    bool pixel = false;  // drawn without smoothing, for pixel stages
};

// Writes the word as a PNG just large enough for it.
void writeLettering(const Context& context, const FontFace& font, const std::string& pngPath, const Lettering& word);

// Draws the word with its ink box's top-left corner at (x, y).
void drawLettering(cairo_t* cr, const FontFace& font, double x, double y, const Lettering& word);

// The size of the picture `writeLettering` makes.
void letteringSize(const FontFace& font, const Lettering& word, int& width, int& height);
