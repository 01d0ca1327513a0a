#pragma once

#include <string>

#include "platform/display/BitmapData.h"

// Embedded bitmap: the preloader's dark vignette, 64 × 64.
class GraphicLogoCorners : public platform::BitmapData {
    RT_CLASS(GraphicLogoCorners);

public:
    // The width and height are not used: the bitmap takes the stored picture's size.
    GraphicLogoCorners(int width = 0, int height = 0, bool transparent = true, uint32_t fillColor = 0xFFFFFFFF);

    static std::string resourceName;
};
