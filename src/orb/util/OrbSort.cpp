/*
 * Compares two numbers, or the y of two objects, and signs the result by `order`: with order -1, 2
 * against 5 gives -1 and 5 against 2 gives 1.
 */
#include "orb/util/OrbSort.h"

#include "orb/OrbObject.h"
#include "runtime/Error.h"
#include "runtime/Numbers.h"

int32_t OrbSort::byValues(int32_t order, double value1, double value2) {
    if (value1 < value2) return order;
    if (value1 > value2) return rt::wrapSub(0, order);
    return 0;
}

int32_t OrbSort::byY(int32_t order, const rt::Ref<OrbObject>& object1, const rt::Ref<OrbObject>& object2) {
    return byValues(order, rt::deref(object1).y, rt::deref(object2).y);
}

RT_REFLECT(OrbSort, "orb.util.OrbSort", rt::Object) {
    r.staticMethod("byValues", &OrbSort::byValues);
    r.staticMethod("byY", &OrbSort::byY);
}
