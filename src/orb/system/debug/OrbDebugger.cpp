/*
 * Registers the debugger's root sprite with a script constructor taking no arguments.
 */
#include "orb/system/debug/OrbDebugger.h"

RT_REFLECT(OrbDebugger, "orb.system.debug.OrbDebugger", platform::Sprite) {
    r.construct([](rt::Args) { return rt::make<OrbDebugger>(); });
}
