#pragma once

#include <cstdint>

#include "orb/input/gamepad/OrbGamepadAnalogStick.h"
#include "runtime/Reflect.h"

// Raw control ids of the right Joy-Con held alone, sideways; its one stick counts as the left.
class SwitchJoyconRightID final : public rt::Object {
    RT_CLASS(SwitchJoyconRightID);

public:
    SwitchJoyconRightID() = delete;

    static constexpr int32_t ZR = 5;
    static constexpr int32_t A = 6;
    static constexpr int32_t X = 7;
    static constexpr int32_t B = 8;
    static constexpr int32_t Y = 9;
    static constexpr int32_t R = 10;
    static constexpr int32_t HOME = 11;
    static constexpr int32_t PLUS = 12;
    static constexpr int32_t LEFT_STICK_CLICK = 13;
    static constexpr int32_t SL = 15;
    static constexpr int32_t SR = 16;
    static rt::Ref<OrbGamepadAnalogStick> LEFT_ANALOG_STICK;
};
