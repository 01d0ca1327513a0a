#pragma once

#include <string>

#include "platform/display/BitmapData.h"

// Embedded bitmap: the default mouse cursor, an arrow with its tip on pixel (0, 0), 24 × 32.
class GraphicCursor : public platform::BitmapData {
    RT_CLASS(GraphicCursor);

public:
    // The width and height are not used: the bitmap takes the stored picture's size.
    GraphicCursor(int width = 0, int height = 0, bool transparent = true, uint32_t fillColor = 0xFFFFFFFF);

    static std::string resourceName;
};
