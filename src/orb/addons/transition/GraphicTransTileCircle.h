#pragma once

#include <string>

#include "platform/display/BitmapData.h"

// Embedded bitmap: a tile strip of the tile transition, 17 frames of 32 × 32 in one row, white on
// transparent, growing a centred disc from nothing (frame 0) to the whole frame (frame 16).
class GraphicTransTileCircle : public platform::BitmapData {
    RT_CLASS(GraphicTransTileCircle);

public:
    // The width and height are not used: the bitmap takes the stored picture's size.
    GraphicTransTileCircle(int width = 0, int height = 0, bool transparent = true, uint32_t fillColor = 0xFFFFFFFF);

    static std::string resourceName;
};
