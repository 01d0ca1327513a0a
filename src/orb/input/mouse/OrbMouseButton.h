#pragma once

#include "orb/input/OrbInput.h"

// One mouse button: an input whose ID is the button id (-1 left, -2 middle, -3 right).
class OrbMouseButton : public OrbInput {
    RT_CLASS(OrbMouseButton);

public:
    static constexpr int32_t LEFT = -1;
    static constexpr int32_t MIDDLE = -2;
    static constexpr int32_t RIGHT = -3;

    explicit OrbMouseButton(int32_t id) : OrbInput(rt::Value(id)) {}
};
