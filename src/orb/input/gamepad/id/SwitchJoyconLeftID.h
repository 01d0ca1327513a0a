/*
 * Numbers the controls of a lone left Joy-Con and declares its one stick record.
 */
#pragma once

#include <cstdint>

#include "orb/input/gamepad/OrbGamepadAnalogStick.h"
#include "runtime/Reflect.h"

// Raw control ids of the left Joy-Con held alone, sideways.
class SwitchJoyconLeftID final : public rt::Object {
    RT_CLASS(SwitchJoyconLeftID);

public:
    SwitchJoyconLeftID() = delete;

    static constexpr int32_t ZL = 4;
    // By value these run down, right, left, up, unlike the up, down, left, right of the stick
    // directions.
    static constexpr int32_t DOWN = 6;
    static constexpr int32_t RIGHT = 7;
    static constexpr int32_t LEFT = 8;
    static constexpr int32_t UP = 9;
    // 10 is L here, but MINUS in SwitchProID, where L is 15.
    static constexpr int32_t L = 10;
    static constexpr int32_t MINUS = 12;
    static constexpr int32_t LEFT_STICK_CLICK = 13;
    static constexpr int32_t SL = 15;
    static constexpr int32_t SR = 16;
    static constexpr int32_t CAPTURE = 21;
    static rt::Ref<OrbGamepadAnalogStick> LEFT_ANALOG_STICK;
};
