/*
 * Registers the stick modes for scripts, named in declaration order.
 */
#include "orb/input/gamepad/OrbAnalogToDigitalMode.h"

RT_ENUM(OrbAnalogToDigitalMode, "orb.input.gamepad.OrbAnalogToDigitalMode", "BOTH", "ONLY_DIGITAL", "ONLY_ANALOG");
