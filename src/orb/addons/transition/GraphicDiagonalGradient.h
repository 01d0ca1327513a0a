#pragma once

#include <string>

#include "platform/display/BitmapData.h"

// Embedded bitmap: the fade's diagonal gradient, 318 × 128, white, opaque in its upper left and
// fading along a 45 degree band to transparent in its lower right.
class GraphicDiagonalGradient : public platform::BitmapData {
    RT_CLASS(GraphicDiagonalGradient);

public:
    // The width and height are not used: the bitmap takes the stored picture's size.
    GraphicDiagonalGradient(int width = 0, int height = 0, bool transparent = true, uint32_t fillColor = 0xFFFFFFFF);

    static std::string resourceName;
};
