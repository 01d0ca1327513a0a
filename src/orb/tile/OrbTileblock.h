#pragma once

#include <cstdint>

#include "orb/OrbSprite.h"
#include "runtime/Reflect.h"

class OrbTileFrames;

// A fixed-size block of static, solid scenery: a sprite with a transparent bitmap of its own,
// inactive, immovable and not moving, so it serves as a wall or floor for collisions. Tiles are
// baked into its bitmap when they are loaded (random picks of a tile sheet, with a share of
// cells left empty) or placed one at a time; drawing it then costs one sprite.
class OrbTileblock : public OrbSprite {
    RT_CLASS(OrbTileblock);

public:
    OrbTileblock(int32_t x, int32_t y, int32_t width, int32_t height);

    // The brush holding the tile frames; made by the first load.
    rt::Ref<OrbSprite> tileSprite;

    // Cuts the sheet into tiles (a size of 0: the sheet's shorter side) and fills the block.
    OrbTileblock* loadTiles(const rt::Value& tileGraphic, int32_t tileWidth = 0, int32_t tileHeight = 0,
                            int32_t empties = 0);
    // Grows the block to whole tiles, clears it and fills each cell with a random tile, or leaves
    // it empty with odds empties : (empties + tile count).
    OrbTileblock* loadFrames(rt::Ref<OrbTileFrames> tileFrames, int32_t empties = 0);
    // Draws tile `tileIndex` (modulo the tile count) over the cell; nothing before a load.
    void setTile(int32_t x, int32_t y, int32_t tileIndex);
    void destroy() override;
};
