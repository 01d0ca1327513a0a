/*
 * Makes a signal's listener operations callable by name; no constructor is registered, as the
 * class is abstract.
 */
#include "orb/util/IOrbSignal.h"

RT_REFLECT(IOrbSignal, "orb.util.IOrbSignal", rt::Object) {
    r.method("destroy", &IOrbSignal::destroy);
    r.method("add", &IOrbSignal::add);
    r.method("addOnce", &IOrbSignal::addOnce);
    r.method("remove", &IOrbSignal::remove);
    r.method("removeAll", &IOrbSignal::removeAll);
    r.method("has", &IOrbSignal::has);
}
