#pragma once

#include <cstdint>

#include "runtime/Enum.h"

// How stick values are cut by the dead zone: each axis by itself, or the stick's vector length.
enum class OrbGamepadDeadZoneMode : uint8_t { INDEPENDENT_AXES, CIRCULAR };
RT_DECLARE_ENUM(OrbGamepadDeadZoneMode);
