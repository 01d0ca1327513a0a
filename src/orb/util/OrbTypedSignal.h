#pragma once

#include "orb/util/IOrbSignal.h"
#include "orb/util/OrbSignal0.h"
#include "orb/util/OrbSignal1.h"
#include "orb/util/OrbSignal2.h"
#include "orb/util/OrbSignal3.h"
#include "orb/util/OrbSignal4.h"

// The typed face of a signal for scripts: each operation takes the signal and forwards to it;
// `toSignalN` makes a new signal whose listeners take N arguments.
class OrbTypedSignal : public rt::Object {
    RT_CLASS(OrbTypedSignal);

public:
    static void add(IOrbSignal* signal, const rt::Value& listener);
    static void addOnce(IOrbSignal* signal, const rt::Value& listener);
    static void remove(IOrbSignal* signal, const rt::Value& listener);
    static bool has(IOrbSignal* signal, const rt::Value& listener);
    static void removeAll(IOrbSignal* signal);
    static void destroy(IOrbSignal* signal);
    // The signal's "dispatch" field, read by name.
    static rt::Value get_dispatch(const rt::Value& signal);
    static rt::Ref<OrbSignal0> toSignal0(const rt::Value& unused);
    static rt::Ref<OrbSignal1> toSignal1(const rt::Value& unused);
    static rt::Ref<OrbSignal2> toSignal2(const rt::Value& unused);
    static rt::Ref<OrbSignal3> toSignal3(const rt::Value& unused);
    static rt::Ref<OrbSignal4> toSignal4(const rt::Value& unused);
};
