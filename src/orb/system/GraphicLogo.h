#pragma once

#include <string>

#include "platform/display/BitmapData.h"

// Embedded bitmap: the engine's five-piece emblem, 100 × 100.
class GraphicLogo : public platform::BitmapData {
    RT_CLASS(GraphicLogo);

public:
    // The width and height are not used: the bitmap takes the stored picture's size.
    GraphicLogo(int width = 0, int height = 0, bool transparent = true, uint32_t fillColor = 0xFFFFFFFF);

    static std::string resourceName;
};
