#pragma once

#include <string>

#include "platform/display/BitmapData.h"

// Embedded debugger bitmap, 8 × 8.
class GraphicCloseButton : public platform::BitmapData {
    RT_CLASS(GraphicCloseButton);

public:
    // The width and height are not used: the bitmap takes the stored picture's size.
    GraphicCloseButton(int width = 0, int height = 0, bool transparent = true, uint32_t fillColor = 0xFFFFFFFF);

    static std::string resourceName;
};
