#pragma once

#include "orbanimate/data/AnimationData.h"
#include "runtime/Reflect.h"

// One read accessor of a record type of "Animation.json": `get_<name>` reads the field under its
// short key, then its long key, and converts the value with the named AnimationData conversion
// (`asIs` leaves it as it is).
#define ATLAS_FIELD(name, convert, shortKey, longKey)                                   \
    static auto get_##name(const rt::Value& record) {                                  \
        return convert(AnimationData::setFieldBool(record, {shortKey, longKey}));      \
    }

namespace orbanimate::data {
inline rt::Value asIs(const rt::Value& value) { return value; }
}  // namespace orbanimate::data
