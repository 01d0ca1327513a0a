#pragma once

#include <string>

#include "orb/util/IOrbDestroyable.h"
#include "orb/util/OrbPool.h"
#include "runtime/Reflect.h"

// A label and a value, taken from a shared pool, filled, read once by a debug text and handed
// back, so that building the text of an object allocates no pairs once the pool is warm.
class LabelValuePair : public rt::Object, public IOrbDestroyable {
    RT_CLASS(LabelValuePair);

public:
    LabelValuePair() = default;

    // The shared pool of pairs, made on first use.
    static rt::Ref<OrbPool>& _pool();
    // A pair from the pool holding the label and the value; its reader hands it back.
    static rt::Ref<LabelValuePair> weak(const std::string& label, rt::Value value);

    LabelValuePair* create(const std::string& label, rt::Value value);
    void put();
    void destroy() override;

    std::string label;
    rt::Value value;
};
