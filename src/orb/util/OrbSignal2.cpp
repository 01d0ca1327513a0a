/*
 * Lays both values in order in a stack array for dispatchWith; dispatchValues unpacks indexes 0
 * and 1 and takes the same path.
 */
#include "orb/util/OrbSignal2.h"

void OrbSignal2::dispatch2(const rt::Value& v1, const rt::Value& v2) {
    const rt::Value args[] = {v1, v2};
    dispatchWith(args);
}

void OrbSignal2::dispatchValues(std::span<const rt::Value> args) { dispatch2(rt::Args(args).value(0), rt::Args(args).value(1)); }

RT_REFLECT(OrbSignal2, "orb.util._OrbSignal.OrbSignal2", OrbBaseSignal) {
    r.construct([](rt::Args) { return rt::make<OrbSignal2>(); });
    r.method("dispatch2", &OrbSignal2::dispatch2);
}
