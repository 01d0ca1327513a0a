#pragma once

#include <cstdint>

#include "runtime/Enum.h"

// What is plugged into a Wii Remote.
enum class OrbGamepadAttachment : uint8_t { WII_NUNCHUCK, WII_CLASSIC_CONTROLLER, NONE };
RT_DECLARE_ENUM(OrbGamepadAttachment);
