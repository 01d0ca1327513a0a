#pragma once

#include <cstdint>

#include "runtime/Enum.h"

// Vertical placement of something inside a taller area.
enum class OrbVerticalAlign : uint8_t { TOP, CENTER, BOTTOM };
RT_DECLARE_ENUM(OrbVerticalAlign);
