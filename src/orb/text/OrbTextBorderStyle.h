#pragma once

#include <cstdint>

#include "runtime/Enum.h"

// The border effects of a text sprite: none, a drop shadow, a full outline (eight copies per
// step) and a fast outline (four diagonal copies per step).
enum class OrbTextBorderStyle : uint8_t { NONE, SHADOW, OUTLINE, OUTLINE_FAST };
RT_DECLARE_ENUM(OrbTextBorderStyle);
