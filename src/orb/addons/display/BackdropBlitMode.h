#pragma once

#include <cstdint>

#include "runtime/Enum.h"

// How many copies the pre-rendered block of a backdrop holds along each repeated axis, with
// fit = ceil(view / tile) + 1 copies for the camera's view: AUTO fit; MAX_TILES_XY(limitX,
// limitY) and MAX_TILES(limit) at most the limit; SPLIT(divisor) ceil(view / tile / divisor + 1).
// Values are enum values of "orb.addons.display.BackdropBlitMode"; AUTO is one shared value.
class BackdropBlitMode {
public:
    enum Index : int32_t { AUTO_INDEX, MAX_TILES_XY_INDEX, MAX_TILES_INDEX, SPLIT_INDEX };

    static const rt::EnumInfo* info();
    static rt::Value AUTO();
    static rt::Value MAX_TILES_XY(int32_t limitX, int32_t limitY);
    static rt::Value MAX_TILES(int32_t limit);
    static rt::Value SPLIT(int32_t divisor);
    // Copies along one axis (`second` picks the Y limit of MAX_TILES_XY) for a view and a tile
    // step; limits and divisors below 1 count as 1, anything that is not a mode as AUTO.
    static int32_t tiles(const rt::Value& mode, bool second, double view, double tile);
};
