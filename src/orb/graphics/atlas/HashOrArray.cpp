/*
 * Flattens a list or a keyed object of frame entries into one vector, so a caller can walk both
 * shapes alike; a value that is neither gives an empty vector.
 */
#include "orb/graphics/atlas/HashOrArray.h"

#include "runtime/Array.h"
#include "runtime/Record.h"

std::vector<rt::Value> HashOrArray::entries(const rt::Value& value) {
    if (const rt::Array* list = value.asArray()) return list->items;
    std::vector<rt::Value> values;
    // The keys are dropped, so a caller that needs frame names must read the record.
    if (const rt::Record* byName = value.asRecord())
        for (const auto& field : byName->fields()) values.push_back(field.second);
    return values;
}

RT_REFLECT(HashOrArray, "orb.graphics.atlas._HashOrArray.HashOrArray_Impl_", rt::Object) {
    r.staticMethod("isArray", &HashOrArray::isArray);
    r.staticMethod("isHash", &HashOrArray::isHash);
    r.staticMethod("toArray", &HashOrArray::toArray);
    r.staticMethod("toHash", &HashOrArray::toHash);
    // Scripts walk the entries as a list.
    r.staticMethod("iterator", &HashOrArray::entries);
}
