/*
 * Lays the three values in order in a stack array for dispatchWith; dispatchValues unpacks indexes
 * 0 to 2 and goes through dispatch3 as well.
 */
#include "orb/util/OrbSignal3.h"

void OrbSignal3::dispatch3(const rt::Value& v1, const rt::Value& v2, const rt::Value& v3) {
    const rt::Value args[] = {v1, v2, v3};
    dispatchWith(args);
}

void OrbSignal3::dispatchValues(std::span<const rt::Value> args) { dispatch3(rt::Args(args).value(0), rt::Args(args).value(1), rt::Args(args).value(2)); }

RT_REFLECT(OrbSignal3, "orb.util._OrbSignal.OrbSignal3", OrbBaseSignal) {
    r.construct([](rt::Args) { return rt::make<OrbSignal3>(); });
    r.method("dispatch3", &OrbSignal3::dispatch3);
}
