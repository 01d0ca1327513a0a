#include "orb/util/OrbSort.h"

#include "runtime/Numbers.h"

int32_t OrbSort::byValues(int32_t order, double value1, double value2) {
    if (value1 < value2) return order;
    if (value1 > value2) return rt::wrapSub(0, order);
    return 0;
}

RT_REFLECT(OrbSort, "orb.util.OrbSort", rt::Object) { r.staticMethod("byValues", &OrbSort::byValues); }
