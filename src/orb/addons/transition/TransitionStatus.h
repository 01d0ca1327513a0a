#pragma once

#include <cstdint>

// Where a transition effect stands or goes: moving IN to cover the screen, moving OUT to uncover
// it, at rest EMPTY or FULL; NONE for no status.
struct TransitionStatus {
    static constexpr int32_t NONE = -1;
    static constexpr int32_t IN = 0;
    static constexpr int32_t OUT = 1;
    static constexpr int32_t EMPTY = 2;
    static constexpr int32_t FULL = 3;
};
