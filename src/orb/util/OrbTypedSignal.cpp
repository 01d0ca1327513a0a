/*
 * Forwards calls to a signal handed in as the first argument and holds no state of its own. The
 * operations that take an `IOrbSignal` pass through `checked`, so a null signal raises the
 * runtime's null reference error before anything is forwarded. `get_dispatch` and the `toSignalN`
 * makers take a plain runtime value and do not use that check. The reflection block publishes the
 * functions under string names.
 */
#include "orb/util/OrbTypedSignal.h"

#include "runtime/Error.h"

namespace {

IOrbSignal& checked(IOrbSignal* signal) {
    // Dereferencing a null pointer is undefined in C++, so the test comes first; even `has` raises
    // an error for a null signal instead of answering false.
    if (!signal) rt::throwNullReference();
    return *signal;
}

}  // namespace

void OrbTypedSignal::add(IOrbSignal* signal, const rt::Value& listener) { checked(signal).add(listener); }
void OrbTypedSignal::addOnce(IOrbSignal* signal, const rt::Value& listener) { checked(signal).addOnce(listener); }
void OrbTypedSignal::remove(IOrbSignal* signal, const rt::Value& listener) { checked(signal).remove(listener); }
bool OrbTypedSignal::has(IOrbSignal* signal, const rt::Value& listener) { return checked(signal).has(listener); }
void OrbTypedSignal::removeAll(IOrbSignal* signal) { checked(signal).removeAll(); }
void OrbTypedSignal::destroy(IOrbSignal* signal) { checked(signal).destroy(); }

rt::Value OrbTypedSignal::get_dispatch(const rt::Value& signal) { return rt::getField(signal, "dispatch"); }

// The argument is ignored here and in the makers below, so the new signal takes nothing over from
// it.
rt::Ref<OrbSignal0> OrbTypedSignal::toSignal0(const rt::Value&) { return rt::make<OrbSignal0>(); }
rt::Ref<OrbSignal1> OrbTypedSignal::toSignal1(const rt::Value&) { return rt::make<OrbSignal1>(); }
rt::Ref<OrbSignal2> OrbTypedSignal::toSignal2(const rt::Value&) { return rt::make<OrbSignal2>(); }
rt::Ref<OrbSignal3> OrbTypedSignal::toSignal3(const rt::Value&) { return rt::make<OrbSignal3>(); }
rt::Ref<OrbSignal4> OrbTypedSignal::toSignal4(const rt::Value&) { return rt::make<OrbSignal4>(); }

RT_REFLECT(OrbTypedSignal, "orb.util._OrbSignal.OrbTypedSignal_Impl_", rt::Object) {
    r.staticMethod("add", &OrbTypedSignal::add);
    r.staticMethod("addOnce", &OrbTypedSignal::addOnce);
    r.staticMethod("remove", &OrbTypedSignal::remove);
    r.staticMethod("has", &OrbTypedSignal::has);
    r.staticMethod("removeAll", &OrbTypedSignal::removeAll);
    r.staticMethod("destroy", &OrbTypedSignal::destroy);
    r.staticMethod("get_dispatch", &OrbTypedSignal::get_dispatch);
    r.staticMethod("toSignal0", &OrbTypedSignal::toSignal0);
    r.staticMethod("toSignal1", &OrbTypedSignal::toSignal1);
    r.staticMethod("toSignal2", &OrbTypedSignal::toSignal2);
    r.staticMethod("toSignal3", &OrbTypedSignal::toSignal3);
    r.staticMethod("toSignal4", &OrbTypedSignal::toSignal4);
}
