/*
 * Lists the raw numbers under which XInput controls are reported, plus two shared stick records
 * defined in XInputID.cpp.
 */
#pragma once

#include <cstdint>

#include "orb/input/gamepad/OrbGamepadAnalogStick.h"
#include "runtime/Reflect.h"

// Raw control ids of XInput controllers (and of controllers of unknown models).
class XInputID final : public rt::Object {
    RT_CLASS(XInputID);

public:
    XInputID() = delete;

    static constexpr int32_t A = 6;
    static constexpr int32_t B = 7;
    static constexpr int32_t X = 8;
    static constexpr int32_t Y = 9;
    static constexpr int32_t BACK = 10;
    // Minus one is what a mapping's getRawID returns for an input without a raw id. Number 11,
    // between BACK and START, is taken by no constant here.
    static constexpr int32_t GUIDE = -1;
    static constexpr int32_t START = 12;
    static constexpr int32_t LEFT_STICK_CLICK = 13;
    static constexpr int32_t RIGHT_STICK_CLICK = 14;
    static constexpr int32_t LB = 15;
    static constexpr int32_t RB = 16;
    static constexpr int32_t DPAD_UP = 17;
    static constexpr int32_t DPAD_DOWN = 18;
    static constexpr int32_t DPAD_LEFT = 19;
    static constexpr int32_t DPAD_RIGHT = 20;
    static rt::Ref<OrbGamepadAnalogStick> LEFT_ANALOG_STICK;
    static rt::Ref<OrbGamepadAnalogStick> RIGHT_ANALOG_STICK;
    // The triggers sit between the numbers 0 to 3 given to the sticks and the first button at 6.
    static constexpr int32_t LEFT_TRIGGER = 4;
    static constexpr int32_t RIGHT_TRIGGER = 5;
};
