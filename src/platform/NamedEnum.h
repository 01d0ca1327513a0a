#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "runtime/Convert.h"
#include "runtime/Enum.h"
#include "runtime/Value.h"

namespace platform {

// Platform enums reached by name: C++ enums whose values 0..n-1 carry the system's names.
template <class E>
std::optional<E> enumFromName(std::span<const std::string_view> names, std::string_view name) {
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<E>(i);
    return std::nullopt;
}

// A script may give the enum's value or its name as text.
template <rt::ReflectedEnum E>
std::optional<E> enumFromValue(std::span<const std::string_view> names, const rt::Value& value) {
    if (const rt::EnumValue* ev = value.asEnumValue(); ev && ev->enumInfo == reflectEnum(static_cast<E*>(nullptr)))
        return static_cast<E>(ev->index);
    if (value.isString()) return enumFromName<E>(names, value.toString());
    return std::nullopt;
}

}  // namespace platform
