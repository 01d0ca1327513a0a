#pragma once

#include <cstdint>

#include "orb/OrbSprite.h"
#include "runtime/Reflect.h"

// A fixed-size block of static, solid scenery: a sprite with a transparent bitmap of its own,
// inactive, immovable and not moving, so it serves as a wall or floor for collisions.
class OrbTileblock : public OrbSprite {
    RT_CLASS(OrbTileblock);

public:
    OrbTileblock(int32_t x, int32_t y, int32_t width, int32_t height);
};
