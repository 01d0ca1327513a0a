/*
 * Names the control numbers of an OUYA controller beside its two stick records, which are created
 * at start-up.
 */
#pragma once

#include <cstdint>

#include "orb/input/gamepad/OrbGamepadAnalogStick.h"
#include "runtime/Reflect.h"

// Raw control ids of OUYA controllers; the face buttons run O, A, U, Y by value.
class OUYAID final : public rt::Object {
    RT_CLASS(OUYAID);

public:
    OUYAID() = delete;

    static constexpr int32_t O = 6;
    static constexpr int32_t U = 8;
    static constexpr int32_t Y = 9;
    static constexpr int32_t A = 7;
    static constexpr int32_t LB = 15;
    static constexpr int32_t RB = 16;
    static constexpr int32_t LEFT_STICK_CLICK = 13;
    static constexpr int32_t RIGHT_STICK_CLICK = 14;
    // Far above the other ids, which end at 20, so an array indexed directly by id would not suit
    // this class.
    static constexpr int32_t HOME = 16777234;
    static constexpr int32_t LEFT_TRIGGER = 4;
    static constexpr int32_t RIGHT_TRIGGER = 5;
    // By value the d-pad runs up 17, down 18, left 19, right 20, not in the order declared.
    static constexpr int32_t DPAD_LEFT = 19;
    static constexpr int32_t DPAD_RIGHT = 20;
    static constexpr int32_t DPAD_DOWN = 18;
    static constexpr int32_t DPAD_UP = 17;
    static rt::Ref<OrbGamepadAnalogStick> LEFT_ANALOG_STICK;
    static rt::Ref<OrbGamepadAnalogStick> RIGHT_ANALOG_STICK;
};
