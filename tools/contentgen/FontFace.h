#pragma once

#include <cairo-ft.h>

#include <string>

// A TrueType font file opened for cairo's text drawing. FreeType faces are not shared between
// threads, so each thread opens its own.
class FontFace {
public:
    explicit FontFace(const std::string& path);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // Makes this font, at `size` pixels, the context's current font.
    void use(cairo_t* cr, double size) const;

private:
    cairo_font_face_t* face_ = nullptr;
};
