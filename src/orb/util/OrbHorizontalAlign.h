#pragma once

#include <cstdint>

#include "runtime/Enum.h"

// Horizontal placement of something inside a wider area.
enum class OrbHorizontalAlign : uint8_t { LEFT, CENTER, RIGHT };
RT_DECLARE_ENUM(OrbHorizontalAlign);
