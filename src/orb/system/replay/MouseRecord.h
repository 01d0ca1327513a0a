#pragma once

#include <cstdint>

#include "runtime/Reflect.h"

// The mouse in a mouse record: the pointer's global screen position in pixels, the left
// button's input state and the wheel value.
class MouseRecord : public rt::Object {
    RT_CLASS(MouseRecord);

public:
    explicit MouseRecord(int32_t x = 0, int32_t y = 0, int32_t button = 0, int32_t wheel = 0)
        : x(x), y(y), button(button), wheel(wheel) {}

    int32_t x;
    int32_t y;
    int32_t button;
    int32_t wheel;
};
