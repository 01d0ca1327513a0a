#pragma once

#include <string>

#include "platform/display/BitmapData.h"

// Embedded bitmap: the virtual pad's buttons and stick, 399 × 183.
class GraphicVirtualInput : public platform::BitmapData {
    RT_CLASS(GraphicVirtualInput);

public:
    // The width and height are not used: the bitmap takes the stored picture's size.
    GraphicVirtualInput(int width = 0, int height = 0, bool transparent = true, uint32_t fillColor = 0xFFFFFFFF);

    static std::string resourceName;
};
