#pragma once

#include <cstdint>

#include "runtime/Enum.h"

// How a tile grid rewrites the wall tiles of a fresh load from their neighbours: OFF keeps the
// values, AUTO and ALT give 16 shapes from the four sides (ALT adds inner corners), FULL gives 47
// shapes from all eight neighbours.
enum class OrbTilemapAutoTiling : uint8_t { OFF, AUTO, ALT, FULL };
RT_DECLARE_ENUM(OrbTilemapAutoTiling);
