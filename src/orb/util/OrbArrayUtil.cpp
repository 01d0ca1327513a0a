/*
 * Offers searching, removing, swapping and clearing on lists whose elements are compared with
 * Value::equals. Most operations change the list in place and return it. Those that need a list go
 * through need, which raises the null-reference error, while several others accept null and answer
 * for it.
 */
#include "orb/util/OrbArrayUtil.h"

#include "runtime/Error.h"

namespace {

rt::Array& need(rt::Array* array) {
    if (!array) rt::throwNullReference();
    return *array;
}

bool validIndex(const rt::Array& array, int32_t i) { return i >= 0 && i < array.length(); }

}  // namespace

// Scans from the front, so among duplicates the first one is found; -1 means none.
int32_t OrbArrayUtil::indexOf(const rt::Array& array, const rt::Value& element) {
    for (int32_t i = 0; i < array.length(); ++i)
        if (array.items[static_cast<size_t>(i)].equals(element)) return i;
    return -1;
}

rt::Ref<rt::Array> OrbArrayUtil::setLength(rt::Array* array, int32_t newLength) {
    // A negative length returns the argument untouched, even a null one. A length above the
    // current one also changes nothing, since the list is never padded.
    if (newLength < 0) return rt::Ref<rt::Array>(array);
    auto& items = need(array).items;
    if (static_cast<size_t>(newLength) < items.size()) items.resize(static_cast<size_t>(newLength));
    return rt::Ref<rt::Array>(array);
}

// Removes the first match and no later duplicates; the order of the rest may change.
rt::Ref<rt::Array> OrbArrayUtil::fastSplice(rt::Array* array, const rt::Value& element) {
    const int32_t i = indexOf(need(array), element);
    if (i >= 0) swapAndPop(array, i);
    return rt::Ref<rt::Array>(array);
}

rt::Ref<rt::Array> OrbArrayUtil::swapAndPop(rt::Array* array, int32_t index) {
    auto& items = need(array).items;
    if (validIndex(*array, index)) {
        // Filling the gap with the last element avoids shifting the others: removing index 1 from
        // [a, b, c, d] leaves [a, d, c]. An index outside the list removes nothing.
        items[static_cast<size_t>(index)] = items.back();
        items.pop_back();
    }
    return rt::Ref<rt::Array>(array);
}

rt::Ref<rt::Array> OrbArrayUtil::swapByIndex(rt::Array* array, int32_t index1, int32_t index2) {
    return safeSwapByIndex(&need(array), index1, index2);
}

rt::Ref<rt::Array> OrbArrayUtil::safeSwapByIndex(rt::Array* array, int32_t index1, int32_t index2) {
    // The need call stands in the first operand, so a null list is caught before the second one
    // dereferences it.
    if (validIndex(need(array), index1) && validIndex(*array, index2))
        std::swap(array->items[static_cast<size_t>(index1)], array->items[static_cast<size_t>(index2)]);
    return rt::Ref<rt::Array>(array);
}

rt::Ref<rt::Array> OrbArrayUtil::swap(rt::Array* array, const rt::Value& item1, const rt::Value& item2) {
    return safeSwap(array, item1, item2);
}

rt::Ref<rt::Array> OrbArrayUtil::safeSwap(rt::Array* array, const rt::Value& item1, const rt::Value& item2) {
    // Checked before the indices are looked up, whose order of evaluation is not fixed.
    const rt::Array& checked = need(array);
    // An item that is not found has index -1, which fails the range check and leaves the list as
    // it was.
    return safeSwapByIndex(array, indexOf(checked, item1), indexOf(checked, item2));
}

rt::Ref<rt::Array> OrbArrayUtil::clearArray(rt::Array* array, bool recursive) {
    if (!array) return nullptr;
    while (!array->items.empty()) {
        // The entry leaves its list before its own contents are cleared, so lists that contain
        // each other still come to an end. The local value keeps a nested list alive meanwhile.
        rt::Value v = std::move(array->items.back());
        array->items.pop_back();
        if (recursive) clearArray(v.asArray(), true);
    }
    return rt::Ref<rt::Array>(array);
}

rt::Ref<rt::Array> OrbArrayUtil::flatten2DArray(rt::Array* rows) {
    auto out = rt::make<rt::Array>();
    // Rows are joined in order, so [[1, 2], [], [3]] gives [1, 2, 3]; a null row raises the error,
    // an empty one adds nothing.
    for (const rt::Value& row : need(rows).items)
        for (const rt::Value& v : need(row.asArray()).items) out->push(v);
    return out;
}

bool OrbArrayUtil::equals(rt::Array* array1, rt::Array* array2) {
    // Two null lists are equal, and a null list differs from an empty one.
    if (!array1 || !array2) return !array1 && !array2;
    if (array1->length() != array2->length()) return false;
    for (size_t i = 0; i < array1->items.size(); ++i)
        if (!array1->items[i].equals(array2->items[i])) return false;
    return true;
}

rt::Value OrbArrayUtil::last(rt::Array* array) {
    return array && !array->items.empty() ? array->items.back() : rt::Value();
}

rt::Ref<rt::Array> OrbArrayUtil::safePush(rt::Array* array, const rt::Value& element) {
    // A null list is replaced by a new one, so the caller has to keep the returned list.
    rt::Ref<rt::Array> out = array ? rt::Ref<rt::Array>(array) : rt::make<rt::Array>();
    out->push(element);
    return out;
}

bool OrbArrayUtil::contains(rt::Array* array, const rt::Value& element) { return indexOf(need(array), element) >= 0; }

bool OrbArrayUtil::safeContains(rt::Array* array, const rt::Value& element) {
    // Null is answered with false here, where contains would raise the error.
    return array && contains(array, element);
}

RT_REFLECT(OrbArrayUtil, "orb.util.OrbArrayUtil", rt::Object) {
    // The generic operations answer under the names of the element types the program uses.
    for (const char* name : {"setLength_Int", "setLength_cacheValue_T"}) r.staticMethod(name, &OrbArrayUtil::setLength);
    for (const char* name : {"fastSplice_orb_tweens_OrbTween", "fastSplice_orb_util_OrbTimer"})
        r.staticMethod(name, &OrbArrayUtil::fastSplice);
    r.staticMethod("swapAndPop_fastSplice_T", &OrbArrayUtil::swapAndPop);
    r.staticMethod("flatten2DArray_Int", &OrbArrayUtil::flatten2DArray);
    r.staticMethod("swap", &OrbArrayUtil::swap);
    r.staticMethod("swapByIndex", &OrbArrayUtil::swapByIndex);
    r.staticMethod("safeSwap", &OrbArrayUtil::safeSwap);
    r.staticMethod("safeSwapByIndex", &OrbArrayUtil::safeSwapByIndex);
    r.staticMethod("clearArray", &OrbArrayUtil::clearArray, {false});
    r.staticMethod("equals", &OrbArrayUtil::equals);
    r.staticMethod("last", &OrbArrayUtil::last);
    r.staticMethod("safePush", &OrbArrayUtil::safePush);
    r.staticMethod("contains", &OrbArrayUtil::contains);
    r.staticMethod("safeContains", &OrbArrayUtil::safeContains);
}
