#pragma once

// Conversion between C++ types and Value for reflected members and by-name calls.
//
//   C++ type              to Value                  from Value
//   bool                  Bool                      toBool (missing or null: false)
//   integers (32-bit)     Int (unsigned: same bits) the Int's bits (missing or null: 0); a float
//                                                   truncated, its low 32 bits within the 32-bit
//                                                   range, else saturated; NaN 0
//   integers (64-bit)     Int, or Float when wider  floats truncated and saturated, NaN 0; a
//                                                   negative Int gives 0 when unsigned
//   integers (8, 16-bit)  Int                       saturated to the range
//   float, double         Float                     toFloat (missing or null: 0)
//   std::string           String                    "" for null, else the string form
//   Value                 as is                     as is
//   Ref<U>, U*            the object (or null)      the object when it is a U, else null
//   reflected enum E      the value of index E      index of an EnumValue of E's enum, or an
//                                                   Int; anything else E(0)
//   std::optional<T>      null when empty, else T   empty for null, else as T
//   std::vector<T>        a new Array of the        the Array's items, each as T; empty for
//                         items, each as T          anything that is not an Array
//
// A missing argument converts from null unless it has a declared default (see ClassBuilder).

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "runtime/Array.h"
#include "runtime/Enum.h"
#include "runtime/Numbers.h"
#include "runtime/Value.h"

namespace rt {

// Tag of a constructor that makes an instance without running the real constructor: its fields
// keep their empty values (ClassInfo::createEmpty). A class declares one when default
// construction is not cheap or not side-effect free.
struct NoInit {};

template <class T>
struct Convert;

template <>
struct Convert<Value> {
    static const Value& toValue(const Value& v) noexcept { return v; }
    static const Value& fromValue(const Value& v) noexcept { return v; }
};

template <>
struct Convert<bool> {
    static Value toValue(bool b) noexcept { return Value(b); }
    static bool fromValue(const Value& v) noexcept { return v.toBool(); }
};

template <class T>
    requires(std::integral<T> && !std::same_as<T, bool>)
struct Convert<T> {
    static Value toValue(T i) noexcept {
        if constexpr (sizeof(T) <= 4) {
            return Value(static_cast<int32_t>(i));
        } else {
            const bool fits = std::in_range<int32_t>(i);
            return fits ? Value(static_cast<int32_t>(i)) : Value(static_cast<double>(i));
        }
    }
    // Never undefined: a 32-bit type takes the low 32 bits of a float within the 32-bit range,
    // signed or unsigned (colours such as 0xFFFF0000 arrive as floats from Lua), an Int keeps its
    // bits; any other float saturates to the type's range, NaN giving 0. A negative Int gives 0
    // in a wider unsigned type (a size).
    static T fromValue(const Value& v) noexcept {
        if (v.isFloat()) return fromNumber(v.rawFloat());
        const int32_t i = v.toInt();
        if constexpr (sizeof(T) == 4) return static_cast<T>(i);
        else return saturate<T>(i);
    }
    // Any number, an Int's as its double: the same as fromValue of the number's Value.
    static T fromNumber(double f) noexcept {
        if constexpr (sizeof(T) == 4) {
            if (f > -2147483649.0 && f < 4294967296.0) return static_cast<T>(static_cast<uint32_t>(static_cast<int64_t>(f)));
        }
        return saturate<T>(f);
    }
};

template <std::floating_point T>
struct Convert<T> {
    static Value toValue(T f) noexcept { return Value(static_cast<double>(f)); }
    static T fromValue(const Value& v) noexcept { return static_cast<T>(v.toFloat()); }
    static T fromNumber(double f) noexcept { return static_cast<T>(f); }
};

template <>
struct Convert<std::string> {
    static Value toValue(const std::string& s) { return Value(s); }
    static std::string fromValue(const Value& v) { return v.isNull() ? std::string() : v.toString(); }
};

template <class U>
    requires std::derived_from<U, Object>
struct Convert<Ref<U>> {
    static Value toValue(const Ref<U>& r) noexcept { return Value(r); }
    static Ref<U> fromValue(const Value& v) noexcept { return Ref<U>(v.as<U>()); }
};

template <class U>
    requires std::derived_from<U, Object>
struct Convert<U*> {
    static Value toValue(const U* p) noexcept { return Value(static_cast<const Object*>(p)); }
    static U* fromValue(const Value& v) noexcept { return v.as<U>(); }
};

template <ReflectedEnum E>
struct Convert<E> {
    static const EnumInfo* info() { return reflectEnum(static_cast<E*>(nullptr)); }
    static Value toValue(E e) { return Value(info()->value(static_cast<int32_t>(e))); }
    static E fromValue(const Value& v) {
        if (const EnumValue* ev = v.asEnumValue(); ev && ev->enumInfo == info()) return static_cast<E>(ev->index);
        return static_cast<E>(v.isNumber() ? v.toInt() : 0);
    }
};

template <class T>
struct Convert<std::optional<T>> {
    static Value toValue(const std::optional<T>& o) { return o ? Value(Convert<T>::toValue(*o)) : Value(); }
    static std::optional<T> fromValue(const Value& v) {
        if (v.isNull()) return std::nullopt;
        return Convert<T>::fromValue(v);
    }
};

template <class T>
struct Convert<std::vector<T>> {
    static Value toValue(const std::vector<T>& items) {
        auto array = make<Array>();
        array->items.reserve(items.size());
        for (const auto& item : items) array->items.push_back(Convert<T>::toValue(item));
        return Value(array);
    }
    static std::vector<T> fromValue(const Value& v) {
        std::vector<T> items;
        if (const Array* array = v.asArray()) {
            items.reserve(array->items.size());
            for (const Value& item : array->items) items.push_back(Convert<T>::fromValue(item));
        }
        return items;
    }
};

// The argument list of a by-name construction or call, with the conversions above. A missing or
// null argument gives the default passed in.
class Args {
public:
    Args(std::span<const Value> values) noexcept : values_(values) {}

    size_t size() const noexcept { return values_.size(); }
    std::span<const Value> all() const noexcept { return values_; }
    // The argument, or null when missing.
    const Value& value(size_t i) const noexcept {
        static const Value none;
        return i < values_.size() ? values_[i] : none;
    }
    bool has(size_t i) const noexcept { return !value(i).isNull(); }

    double num(size_t i, double def = 0) const noexcept { return has(i) ? value(i).toFloat() : def; }
    // Saturating, as a converted integer parameter (NaN 0).
    int32_t integer(size_t i, int32_t def = 0) const noexcept {
        return has(i) ? Convert<int32_t>::fromValue(value(i)) : def;
    }
    bool flag(size_t i, bool def = false) const noexcept { return has(i) ? value(i).toBool() : def; }
    // A 32-bit colour, by the integer conversion above (an Int keeps its bits).
    uint32_t color(size_t i, uint32_t def) const noexcept {
        return has(i) ? Convert<uint32_t>::fromValue(value(i)) : def;
    }
    std::string str(size_t i, std::string def = {}) const { return has(i) ? value(i).toString() : def; }
    // The argument when it is a U, else null.
    template <class U>
    U* object(size_t i) const noexcept {
        return value(i).as<U>();
    }

private:
    std::span<const Value> values_;
};

}  // namespace rt
