/*
 * Wraps the single value in a stack array for dispatchWith; dispatchValues picks the value at
 * index 0 and takes the same path.
 */
#include "orb/util/OrbSignal1.h"

void OrbSignal1::dispatch1(const rt::Value& v1) {
    const rt::Value args[] = {v1};
    dispatchWith(args);
}

void OrbSignal1::dispatchValues(std::span<const rt::Value> args) { dispatch1(rt::Args(args).value(0)); }

RT_REFLECT(OrbSignal1, "orb.util._OrbSignal.OrbSignal1", OrbBaseSignal) {
    r.construct([](rt::Args) { return rt::make<OrbSignal1>(); });
    r.method("dispatch1", &OrbSignal1::dispatch1);
}
