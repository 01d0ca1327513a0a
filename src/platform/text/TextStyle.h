#pragma once

#include <cstdint>
#include <string>

#include "platform/text/TextFormatAlign.h"

namespace platform {

class TextFormat;

// A fully resolved text format: what one run of a text field's text is laid out and drawn with.
// The defaults are those of a new text field.
struct TextStyle {
    std::string font;  // empty: the default font (see Font::resolve)
    double size = 12;
    uint32_t color = 0x000000;
    bool bold = false, italic = false, underline = false;
    std::string url, target;
    TextFormatAlign align = TextFormatAlign::LEFT;
    double leftMargin = 0, rightMargin = 0, indent = 0, leading = 0, letterSpacing = 0;

    // Takes the fields that `format` sets; whether any but the colour changed.
    bool apply(const TextFormat& format);
    bool operator==(const TextStyle&) const = default;
};

}  // namespace platform
