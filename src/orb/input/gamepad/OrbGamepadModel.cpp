/*
 * Registers the reflected names of the gamepad models, in the enum's declaration order.
 */
#include "orb/input/gamepad/OrbGamepadModel.h"

RT_ENUM(OrbGamepadModel, "orb.input.gamepad.OrbGamepadModel", "LOGITECH", "OUYA", "PS4", "PSVITA", "XINPUT",
        "MAYFLASH_WII_REMOTE", "WII_REMOTE", "MFI", "SWITCH_PRO", "SWITCH_JOYCON_LEFT", "SWITCH_JOYCON_RIGHT",
        "UNKNOWN");
