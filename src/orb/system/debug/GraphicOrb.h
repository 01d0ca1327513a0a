#pragma once

#include <string>

#include "platform/display/BitmapData.h"

// Embedded debugger bitmap, 12 × 12.
class GraphicOrb : public platform::BitmapData {
    RT_CLASS(GraphicOrb);

public:
    // The width and height are not used: the bitmap takes the stored picture's size.
    GraphicOrb(int width = 0, int height = 0, bool transparent = true, uint32_t fillColor = 0xFFFFFFFF);

    static std::string resourceName;
};
