/*
 * Names the dead zone modes for scripts, in enum order.
 */
#include "orb/input/gamepad/OrbGamepadDeadZoneMode.h"

RT_ENUM(OrbGamepadDeadZoneMode, "orb.input.gamepad.OrbGamepadDeadZoneMode", "INDEPENDENT_AXES", "CIRCULAR");
