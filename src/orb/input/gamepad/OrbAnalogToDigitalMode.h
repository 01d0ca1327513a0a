#pragma once

#include <cstdint>

#include "runtime/Enum.h"

// Whether a stick's movement presses its direction buttons, reports analog values, or both.
enum class OrbAnalogToDigitalMode : uint8_t { BOTH, ONLY_DIGITAL, ONLY_ANALOG };
RT_DECLARE_ENUM(OrbAnalogToDigitalMode);
