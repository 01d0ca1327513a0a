#pragma once

#include <cstdint>

#include "platform/geom/ColorTransform.h"

// The colour effect a keyframe or instance record describes, before it becomes a runtime effect.
struct ColorEffect {
    enum Kind { None, Brightness, Tint, Alpha, Advanced };
    Kind kind = None;
    // Brightness, alpha or tint amount.
    double amount = 0;
    // Tint colour 0xRRGGBB.
    int32_t color = 0;
    platform::ColorTransform transform;
};
