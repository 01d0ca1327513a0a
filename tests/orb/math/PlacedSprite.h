#pragma once

#include "orb/OrbSprite.h"

// A sprite at (x, y) whose rotation origin lies (originX, originY) from its top-left corner.
inline rt::Ref<OrbSprite> placedSprite(double x, double y, double originX = 0, double originY = 0) {
    auto sprite = rt::make<OrbSprite>(x, y);
    sprite->origin->set(originX, originY);
    return sprite;
}
