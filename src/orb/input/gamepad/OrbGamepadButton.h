#pragma once

#include <cstdint>

#include "orb/input/OrbInput.h"

// The state of one raw control of a gamepad (a button, or an axis read as a button) and the
// value the device last reported for it; `ID` is the raw id.
class OrbGamepadButton : public OrbInput {
    RT_CLASS(OrbGamepadButton);

public:
    explicit OrbGamepadButton(int32_t rawID) : OrbInput(rawID) {}

    double value = 0;
};
