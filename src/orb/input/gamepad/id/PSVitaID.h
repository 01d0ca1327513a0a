/*
 * Lists the PS Vita's button numbers next to two stick records, which are objects allocated at
 * start-up rather than constants.
 */
#pragma once

#include <cstdint>

#include "orb/input/gamepad/OrbGamepadAnalogStick.h"
#include "runtime/Reflect.h"

// Raw control ids of the PS Vita.
class PSVitaID final : public rt::Object {
    RT_CLASS(PSVitaID);

public:
    PSVitaID() = delete;

    static constexpr int32_t X = 6;
    static constexpr int32_t CIRCLE = 7;
    static constexpr int32_t SQUARE = 8;
    static constexpr int32_t TRIANGLE = 9;
    static constexpr int32_t SELECT = 10;
    // START is 12 and SELECT 10; the 11 between them, PS in PS4ID, has no name here.
    static constexpr int32_t START = 12;
    // 15 and 16, as for L1 and R1 in PS4ID.
    static constexpr int32_t L = 15;
    static constexpr int32_t R = 16;
    static constexpr int32_t DPAD_UP = 17;
    static constexpr int32_t DPAD_DOWN = 18;
    static constexpr int32_t DPAD_LEFT = 19;
    static constexpr int32_t DPAD_RIGHT = 20;
    static rt::Ref<OrbGamepadAnalogStick> LEFT_ANALOG_STICK;
    static rt::Ref<OrbGamepadAnalogStick> RIGHT_ANALOG_STICK;
};
