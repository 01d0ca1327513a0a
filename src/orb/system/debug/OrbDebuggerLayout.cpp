/*
 * Registers the layout names, listed in the enumerators' own order.
 */
#include "orb/system/debug/OrbDebuggerLayout.h"

RT_ENUM(OrbDebuggerLayout, "orb.system.debug.OrbDebuggerLayout", "STANDARD", "MICRO", "BIG", "TOP", "LEFT", "RIGHT");
