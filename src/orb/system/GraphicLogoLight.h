#pragma once

#include <string>

#include "platform/display/BitmapData.h"

// Embedded bitmap: the preloader's soft blue glow, 64 × 64.
class GraphicLogoLight : public platform::BitmapData {
    RT_CLASS(GraphicLogoLight);

public:
    // The width and height are not used: the bitmap takes the stored picture's size.
    GraphicLogoLight(int width = 0, int height = 0, bool transparent = true, uint32_t fillColor = 0xFFFFFFFF);

    static std::string resourceName;
};
