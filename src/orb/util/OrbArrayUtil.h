#pragma once

#include "runtime/Array.h"
#include "runtime/Reflect.h"

// Array operations the runtime's array lacks. Arrays change in place and come back as the same
// object. Elements compare by the runtime's equality (numbers by value, strings by text, objects
// by identity). Operations that need an array raise the null-reference error for null; the
// `safe` ones accept missing arrays, elements and indices.
class OrbArrayUtil : public rt::Object {
    RT_CLASS(OrbArrayUtil);

public:
    // Removes elements from the end down to `newLength`; never lengthens.
    static rt::Ref<rt::Array> setLength(rt::Array* array, int32_t newLength);
    // Removes the first occurrence of `element` by moving the last element into its place.
    static rt::Ref<rt::Array> fastSplice(rt::Array* array, const rt::Value& element);
    // Moves the last element into `index` and drops the last slot (nothing for a bad index).
    static rt::Ref<rt::Array> swapAndPop(rt::Array* array, int32_t index);
    // Exchange two elements; the plain forms expect valid indices or present items and leave
    // the array unchanged otherwise, like the safe ones.
    static rt::Ref<rt::Array> swapByIndex(rt::Array* array, int32_t index1, int32_t index2);
    static rt::Ref<rt::Array> safeSwapByIndex(rt::Array* array, int32_t index1, int32_t index2);
    static rt::Ref<rt::Array> swap(rt::Array* array, const rt::Value& item1, const rt::Value& item2);
    static rt::Ref<rt::Array> safeSwap(rt::Array* array, const rt::Value& item1, const rt::Value& item2);
    // Empties the array from the end; `recursive` empties nested arrays the same way.
    static rt::Ref<rt::Array> clearArray(rt::Array* array, bool recursive = false);
    // A new array of the rows' elements, row after row.
    static rt::Ref<rt::Array> flatten2DArray(rt::Array* rows);
    static bool equals(rt::Array* array1, rt::Array* array2);
    static rt::Value last(rt::Array* array);
    static rt::Ref<rt::Array> safePush(rt::Array* array, const rt::Value& element);
    static bool contains(rt::Array* array, const rt::Value& element);
    static bool safeContains(rt::Array* array, const rt::Value& element);
    // Index of the first element equal to `element`, or -1.
    static int32_t indexOf(const rt::Array& array, const rt::Value& element);
};
