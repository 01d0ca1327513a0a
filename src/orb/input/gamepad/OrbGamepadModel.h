#pragma once

#include <cstdint>

#include "runtime/Enum.h"

// Controller models, told apart by the device's name.
enum class OrbGamepadModel : uint8_t {
    LOGITECH,
    OUYA,
    PS4,
    PSVITA,
    XINPUT,
    MAYFLASH_WII_REMOTE,
    WII_REMOTE,
    MFI,
    SWITCH_PRO,
    SWITCH_JOYCON_LEFT,
    SWITCH_JOYCON_RIGHT,
    UNKNOWN
};
RT_DECLARE_ENUM(OrbGamepadModel);
