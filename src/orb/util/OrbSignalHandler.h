#pragma once

#include "orb/util/IOrbDestroyable.h"
#include "runtime/Reflect.h"

// One listener entry of a signal.
class OrbSignalHandler : public rt::Object, public IOrbDestroyable {
    RT_CLASS(OrbSignalHandler);

public:
    OrbSignalHandler(rt::Value listener, bool dispatchOnce)
        : listener(std::move(listener)), dispatchOnce(dispatchOnce) {}

    rt::Value listener;
    // The entry is removed after its first call.
    bool dispatchOnce;

    void destroy() override;
};
