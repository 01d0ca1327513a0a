#pragma once

#include <cstdint>

#include "runtime/Reflect.h"

class OrbObject;

// Sort orders and comparators in the form group and array sorts take: a result below 0 puts
// the first element first.
class OrbSort : public rt::Object {
    RT_CLASS(OrbSort);

public:
    static constexpr int32_t ASCENDING = -1;
    static constexpr int32_t DESCENDING = 1;

    // `order` when value1 < value2, -order when value1 > value2, else 0 (NaN included).
    static int32_t byValues(int32_t order, double value1, double value2);
    // byValues of the objects' y; a null object raises "Null Object Reference".
    static int32_t byY(int32_t order, const rt::Ref<OrbObject>& object1, const rt::Ref<OrbObject>& object2);
};
