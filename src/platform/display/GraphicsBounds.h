#pragma once

#include "platform/display/BoundsAccumulator.h"
#include "platform/display/Graphics.h"

namespace platform {

// Adds the corners of everything `graphics` has recorded (rects, quads, triangle vertices),
// mapped by `m`, to `bounds`.
void addGraphicsBounds(const Graphics& graphics, const Matrix& m, BoundsAccumulator& bounds);

}  // namespace platform
