#pragma once

#include <cstdint>

#include "orb/OrbSprite.h"
#include "platform/display/BitmapData.h"

// Grids of two alternating colours: as a bitmap, as a new sprite, or blended over a sprite's
// own bitmap. Cell (i, j) takes colour 1 when i + j is even (alternating: a checkerboard) or
// when i is even (not alternating: vertical stripes), colour 2 otherwise.
class OrbGridOverlay : public rt::Object {
    RT_CLASS(OrbGridOverlay);

public:
    // A width × height bitmap wholly covered by cells; cells below 1 pixel make no cells.
    static rt::Ref<platform::BitmapData> createGrid(int32_t cellWidth, int32_t cellHeight, int32_t width,
                                                    int32_t height, bool alternate, uint32_t color1, uint32_t color2);
    // -1 sizes are the game's; null when smaller than one cell.
    static rt::Ref<OrbSprite> create(int32_t cellWidth, int32_t cellHeight, int32_t width = -1, int32_t height = -1,
                                     bool alternate = true, uint32_t color1 = 0xFFE7E6E6, uint32_t color2 = 0xFFD9D5D5);
    // The grid blended over the sprite's bitmap from its top-left corner; null when smaller than
    // one cell or when the sprite has no bitmap.
    static rt::Ref<OrbSprite> overlay(const rt::Ref<OrbSprite>& sprite, int32_t cellWidth, int32_t cellHeight,
                                      int32_t width = -1, int32_t height = -1, bool alternate = true,
                                      uint32_t color1 = 0x88E7E6E6, uint32_t color2 = 0x88D9D5D5);
};
