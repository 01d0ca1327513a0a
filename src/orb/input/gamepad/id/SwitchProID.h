/*
 * Gives names to the Switch Pro Controller's control numbers as compile-time constants and
 * declares its two stick records.
 */
#pragma once

#include <cstdint>

#include "orb/input/gamepad/OrbGamepadAnalogStick.h"
#include "runtime/Reflect.h"

// Raw control ids of the Switch Pro Controller (and of two Joy-Cons seen as one device).
class SwitchProID final : public rt::Object {
    RT_CLASS(SwitchProID);

public:
    SwitchProID() = delete;

    static constexpr int32_t ZL = 4;
    static constexpr int32_t ZR = 5;
    // By value the face buttons run B, A, Y, X, so A is 7 here but 6 on a lone right Joy-Con.
    static constexpr int32_t B = 6;
    static constexpr int32_t A = 7;
    static constexpr int32_t Y = 8;
    static constexpr int32_t X = 9;
    static constexpr int32_t MINUS = 10;
    static constexpr int32_t HOME = 11;
    static constexpr int32_t PLUS = 12;
    static constexpr int32_t LEFT_STICK_CLICK = 13;
    static constexpr int32_t RIGHT_STICK_CLICK = 14;
    static constexpr int32_t L = 15;
    static constexpr int32_t R = 16;
    static constexpr int32_t DPAD_UP = 17;
    static constexpr int32_t DPAD_DOWN = 18;
    static constexpr int32_t DPAD_LEFT = 19;
    static constexpr int32_t DPAD_RIGHT = 20;
    // Fills the one number between DPAD_RIGHT at 20 and the first stick direction at 22.
    static constexpr int32_t CAPTURE = 21;
    // Its initialisation has no fixed order against statics in other source files, so their
    // initialisers must not read it.
    static rt::Ref<OrbGamepadAnalogStick> LEFT_ANALOG_STICK;
    static rt::Ref<OrbGamepadAnalogStick> RIGHT_ANALOG_STICK;
};
