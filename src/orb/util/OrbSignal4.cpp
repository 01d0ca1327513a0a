/*
 * Lays the four values in order in a stack array for dispatchWith; dispatchValues unpacks indexes
 * 0 to 3, keeping their order, and goes through dispatch4 as well.
 */
#include "orb/util/OrbSignal4.h"

void OrbSignal4::dispatch4(const rt::Value& v1, const rt::Value& v2, const rt::Value& v3, const rt::Value& v4) {
    const rt::Value args[] = {v1, v2, v3, v4};
    dispatchWith(args);
}

void OrbSignal4::dispatchValues(std::span<const rt::Value> args) { dispatch4(rt::Args(args).value(0), rt::Args(args).value(1), rt::Args(args).value(2), rt::Args(args).value(3)); }

RT_REFLECT(OrbSignal4, "orb.util._OrbSignal.OrbSignal4", OrbBaseSignal) {
    r.construct([](rt::Args) { return rt::make<OrbSignal4>(); });
    r.method("dispatch4", &OrbSignal4::dispatch4);
}
