#pragma once

#include "runtime/Reflect.h"

namespace platform {

// Measures of one laid-out line of a text field, in pixels: `x` is where its first glyph starts
// (gutter, margins and alignment included), `width` its text without trailing spaces, `height`
// ascent + descent + leading.
class TextLineMetrics : public rt::Object {
    RT_CLASS(TextLineMetrics);

public:
    TextLineMetrics() = default;
    TextLineMetrics(double x, double width, double height, double ascent, double descent, double leading)
        : x(x), width(width), height(height), ascent(ascent), descent(descent), leading(leading) {}

    double x = 0, width = 0, height = 0, ascent = 0, descent = 0, leading = 0;
};

}  // namespace platform
