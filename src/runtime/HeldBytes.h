#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace rt {

// What a value of a member's type holds besides itself, on the heap: a text's characters beyond
// its own inline room, a list's room and what its items hold. `holds` tells the types that can
// hold any; objects are charged by themselves (Object) and hold nothing here.
template <class T>
struct HeldBytes {
    static constexpr bool holds = false;
    static size_t of(const T&) noexcept { return 0; }
};

template <>
struct HeldBytes<std::string> {
    static constexpr bool holds = true;
    static size_t of(const std::string& text) noexcept {
        static const size_t inlineRoom = std::string().capacity();
        return text.capacity() > inlineRoom ? text.capacity() + 1 : 0;
    }
};

template <class T>
struct HeldBytes<std::vector<T>> {
    static constexpr bool holds = true;
    static size_t of(const std::vector<T>& items) noexcept {
        size_t bytes = items.capacity() * sizeof(T);
        if constexpr (HeldBytes<T>::holds)
            for (const T& item : items) bytes += HeldBytes<T>::of(item);
        return bytes;
    }
};

template <class T>
struct HeldBytes<std::optional<T>> {
    static constexpr bool holds = HeldBytes<T>::holds;
    static size_t of(const std::optional<T>& value) noexcept { return value ? HeldBytes<T>::of(*value) : 0; }
};

}  // namespace rt
