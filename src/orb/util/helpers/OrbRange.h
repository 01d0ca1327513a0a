#pragma once

#include "runtime/Reflect.h"

// A pair of values `start` and `end` with an `active` flag that only its users read.
class OrbRange : public rt::Object {
    RT_CLASS(OrbRange);

public:
    // A missing (null) end is the start.
    explicit OrbRange(const rt::Value& start = {}, const rt::Value& end = {});

    rt::Value start;
    rt::Value end;
    bool active = true;

    OrbRange* set(const rt::Value& start, const rt::Value& end = {});
    // Equal starts and ends by the runtime's equality; `active` is not compared.
    bool equals(OrbRange* other) const;
    // "(start: 1 | end: 2)"
    std::string toString() const;
};
