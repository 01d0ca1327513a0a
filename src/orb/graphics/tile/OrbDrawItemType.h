#pragma once

#include <cstdint>

#include "runtime/Enum.h"

// The kind of a draw-stack batch.
enum class OrbDrawItemType : uint8_t { TILES, TRIANGLES };
RT_DECLARE_ENUM(OrbDrawItemType);
