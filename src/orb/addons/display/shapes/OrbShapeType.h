#pragma once

#include <cstdint>

#include "runtime/Enum.h"

// The kinds of vector shape; the circle and the plain base shape (UNKNOWN) are the ones made.
enum class OrbShapeType : int32_t {
    ARROW, BOX, CIRCLE, CROSS, DONUT, DOUBLE_CIRCLE, GRID, LIGHTNING, LINE, SQUARE_DONUT, UNKNOWN
};
RT_DECLARE_ENUM(OrbShapeType);
