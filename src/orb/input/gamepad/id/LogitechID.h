/*
 * Names the numbers of a Logitech pad's controls as compile-time constants and declares two stick
 * records, which are objects filled in at start-up.
 */
#pragma once

#include <cstdint>

#include "orb/input/gamepad/OrbGamepadAnalogStick.h"
#include "runtime/Reflect.h"

// Raw control ids of Logitech pads: buttons by their printed number (ids 0 to 9); the Logitech button has no control.
class LogitechID final : public rt::Object {
    RT_CLASS(LogitechID);

public:
    // Deleted because the class has only static members and is never instantiated.
    LogitechID() = delete;

    static constexpr int32_t ONE = 0;
    static constexpr int32_t TWO = 1;
    static constexpr int32_t THREE = 2;
    static constexpr int32_t FOUR = 3;
    static constexpr int32_t FIVE = 4;
    static constexpr int32_t SIX = 5;
    static constexpr int32_t SEVEN = 6;
    static constexpr int32_t EIGHT = 7;
    static constexpr int32_t NINE = 8;
    static constexpr int32_t TEN = 9;
    static constexpr int32_t LEFT_STICK_CLICK = 10;
    static constexpr int32_t RIGHT_STICK_CLICK = 11;
    // The d-pad starts at 16, not right after the stick clicks at 10 and 11.
    static constexpr int32_t DPAD_UP = 16;
    static constexpr int32_t DPAD_DOWN = 17;
    static constexpr int32_t DPAD_LEFT = 18;
    static constexpr int32_t DPAD_RIGHT = 19;
    // Negative, so it cannot equal another id of this class, all of which are 0 or above.
    static constexpr int32_t LOGITECH = -5;
    // A shared, mutable object: changing its ids or threshold affects everyone who holds the
    // reference.
    static rt::Ref<OrbGamepadAnalogStick> LEFT_ANALOG_STICK;
    static rt::Ref<OrbGamepadAnalogStick> RIGHT_ANALOG_STICK;
};
