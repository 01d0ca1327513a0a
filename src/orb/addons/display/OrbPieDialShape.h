#pragma once

#include <cstdint>

#include "runtime/Enum.h"

// The outline of a pie dial: a disc (or ring) or a square (or square frame).
enum class OrbPieDialShape : int32_t { CIRCLE, SQUARE };
RT_DECLARE_ENUM(OrbPieDialShape);
