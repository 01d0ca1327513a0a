/*
 * Ties the PS4 button names to control numbers and declares the two stick records; the deleted
 * constructor leaves only static use.
 */
#pragma once

#include <cstdint>

#include "orb/input/gamepad/OrbGamepadAnalogStick.h"
#include "runtime/Reflect.h"

// Raw control ids of PS4 controllers. The stick directions are one above XInput's.
class PS4ID final : public rt::Object {
    RT_CLASS(PS4ID);

public:
    PS4ID() = delete;

    // The face buttons run 6 to 9 in the same order as in PSVitaID.
    static constexpr int32_t X = 6;
    static constexpr int32_t CIRCLE = 7;
    static constexpr int32_t SQUARE = 8;
    static constexpr int32_t TRIANGLE = 9;
    static constexpr int32_t PS = 11;
    static constexpr int32_t OPTIONS = 12;
    static constexpr int32_t LEFT_STICK_CLICK = 13;
    static constexpr int32_t RIGHT_STICK_CLICK = 14;
    static constexpr int32_t L1 = 15;
    static constexpr int32_t R1 = 16;
    // Declared apart from its neighbours, but by value SHARE, PS and OPTIONS are 10, 11 and 12.
    static constexpr int32_t SHARE = 10;
    static rt::Ref<OrbGamepadAnalogStick> LEFT_ANALOG_STICK;
    static rt::Ref<OrbGamepadAnalogStick> RIGHT_ANALOG_STICK;
    // Directly follows the last stick direction, 29, so moving the stick ids up by one would make
    // them collide with it.
    static constexpr int32_t TOUCHPAD_CLICK = 30;
    static constexpr int32_t L2 = 4;
    static constexpr int32_t R2 = 5;
    static constexpr int32_t DPAD_UP = 17;
    static constexpr int32_t DPAD_DOWN = 18;
    static constexpr int32_t DPAD_LEFT = 19;
    static constexpr int32_t DPAD_RIGHT = 20;
};
