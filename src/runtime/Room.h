#pragma once

#include <cstddef>

namespace rt {

// Makes room in a string or vector for `n` items, with half as many again to spare when it must
// grow: a text that lengthens a character at a time (a counter gaining a digit) then grows once,
// not at each new length, and no frame after it allocates.
template <class Container>
void makeRoomFor(Container& container, size_t n) {
    if (n > container.capacity()) container.reserve(n + n / 2);
}

}  // namespace rt
