#pragma once

#include <vector>

#include "runtime/Reflect.h"

// Typed access to the "frames" member of a JSON atlas: a list of frame entries, or an object
// whose keys are frame names and whose values are the entries.
class HashOrArray : public rt::Object {
    RT_CLASS(HashOrArray);

public:
    static bool isArray(const rt::Value& value) { return value.asArray() != nullptr; }
    static bool isHash(const rt::Value& value) { return !isArray(value); }
    static rt::Value toArray(const rt::Value& value) { return value; }
    static rt::Value toHash(const rt::Value& value) { return value; }
    // The entries: the list's items in order, or the object's values in key order.
    static std::vector<rt::Value> entries(const rt::Value& value);
};
