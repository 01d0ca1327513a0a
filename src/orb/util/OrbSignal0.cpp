/*
 * Sends an empty argument list to dispatchWith; dispatchValues drops whatever values it receives
 * and takes the same path.
 */
#include "orb/util/OrbSignal0.h"

void OrbSignal0::dispatch0() {
    dispatchWith({});
}

void OrbSignal0::dispatchValues(std::span<const rt::Value>) { dispatch0(); }

RT_REFLECT(OrbSignal0, "orb.util._OrbSignal.OrbSignal0", OrbBaseSignal) {
    r.construct([](rt::Args) { return rt::make<OrbSignal0>(); });
    r.method("dispatch0", &OrbSignal0::dispatch0);
}
