#pragma once

#include <cstdint>
#include <string>

#include "orb/input/gamepad/OrbAnalogToDigitalMode.h"
#include "runtime/Reflect.h"
#include "runtime/Value.h"

// One stick of a controller model: its two raw axes, the raw ids that stand for it pushed up,
// down, left and right (-1 for none), how far a push must go to count as a press, and whether
// its movement presses those direction ids. Made once per model and shared by its maps.
class OrbGamepadAnalogStick final : public rt::Object {
    RT_CLASS(OrbGamepadAnalogStick);

public:
    // `settings` is an optional record of `up`, `down`, `left`, `right`, `threshold` and `mode`.
    OrbGamepadAnalogStick(int32_t x, int32_t y, const rt::Value& settings = {});

    int32_t x;
    int32_t y;
    int32_t rawUp = -1;
    int32_t rawDown = -1;
    int32_t rawLeft = -1;
    int32_t rawRight = -1;
    double digitalThreshold = 0.5;
    OrbAnalogToDigitalMode mode = OrbAnalogToDigitalMode::BOTH;

    std::string toString() const;
};
