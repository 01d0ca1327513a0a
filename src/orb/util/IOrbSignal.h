#pragma once

#include "orb/util/IOrbDestroyable.h"
#include "runtime/Reflect.h"

// What callers hold of a signal: listeners added, once or for good, removed and tested by
// identity. Dispatching goes through the signal's `dispatch` function value.
class IOrbSignal : public rt::Object, public IOrbDestroyable {
    RT_CLASS(IOrbSignal);

public:
    virtual void add(const rt::Value& listener) = 0;
    virtual void addOnce(const rt::Value& listener) = 0;
    virtual void remove(const rt::Value& listener) = 0;
    virtual void removeAll() = 0;
    virtual bool has(const rt::Value& listener) = 0;
    void destroy() override = 0;
};
