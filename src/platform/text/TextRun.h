#pragma once

#include <cstdint>

#include "platform/text/TextStyle.h"

namespace platform {

// A stretch of a text field's text, [begin, end) in UTF-16 code units, in one style.
struct TextRun {
    int32_t begin = 0, end = 0;
    TextStyle style;
};

}  // namespace platform
