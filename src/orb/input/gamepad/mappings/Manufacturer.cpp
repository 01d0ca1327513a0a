/*
 * Registers the names in the order of the enumerators.
 */
#include "orb/input/gamepad/mappings/Manufacturer.h"

RT_ENUM(Manufacturer, "orb.input.gamepad.mappings.Manufacturer", "GooglePepper", "AdobeWindows", "Unknown");
