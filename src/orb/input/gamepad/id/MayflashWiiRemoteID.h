/*
 * Holds three overlapping sets of constants, for the bare remote, the nunchuk and the classic
 * controller, along with three stick records. The same number recurs across the sets: 10 is
 * REMOTE_A, NUNCHUK_A and CLASSIC_B.
 */
#pragma once

#include <cstdint>

#include "orb/input/gamepad/OrbGamepadAnalogStick.h"
#include "runtime/Reflect.h"

// Raw control ids of the Mayflash Wii Remote adapter; an id means a button only together with the attachment.
class MayflashWiiRemoteID final : public rt::Object {
    RT_CLASS(MayflashWiiRemoteID);

public:
    MayflashWiiRemoteID() = delete;

    static constexpr int32_t REMOTE_ONE = 8;
    static constexpr int32_t REMOTE_TWO = 9;
    static constexpr int32_t REMOTE_A = 10;
    static constexpr int32_t REMOTE_B = 11;
    static constexpr int32_t REMOTE_MINUS = 12;
    static constexpr int32_t REMOTE_PLUS = 13;
    static constexpr int32_t REMOTE_HOME = 19;
    // 14 and 15 are CLASSIC_ZL and CLASSIC_ZR in the classic set.
    static constexpr int32_t NUNCHUK_Z = 14;
    static constexpr int32_t NUNCHUK_C = 15;
    static constexpr int32_t NUNCHUK_DPAD_UP = 4;
    static constexpr int32_t NUNCHUK_DPAD_DOWN = 5;
    static constexpr int32_t NUNCHUK_DPAD_LEFT = 6;
    static constexpr int32_t NUNCHUK_DPAD_RIGHT = 7;
    // From here to NUNCHUK_TWO the values equal those of the REMOTE_ constants with the same
    // endings, so a change to one set belongs in the other too.
    static constexpr int32_t NUNCHUK_MINUS = 12;
    static constexpr int32_t NUNCHUK_PLUS = 13;
    static constexpr int32_t NUNCHUK_HOME = 19;
    static constexpr int32_t NUNCHUK_A = 10;
    static constexpr int32_t NUNCHUK_B = 11;
    static constexpr int32_t NUNCHUK_ONE = 8;
    static constexpr int32_t NUNCHUK_TWO = 9;
    // In the classic set 8 to 13 change meaning: 8 is CLASSIC_Y rather than REMOTE_ONE, and 12 is
    // CLASSIC_L rather than REMOTE_MINUS.
    static constexpr int32_t CLASSIC_Y = 8;
    static constexpr int32_t CLASSIC_X = 9;
    static constexpr int32_t CLASSIC_B = 10;
    static constexpr int32_t CLASSIC_A = 11;
    static constexpr int32_t CLASSIC_L = 12;
    static constexpr int32_t CLASSIC_R = 13;
    static constexpr int32_t CLASSIC_ZL = 14;
    static constexpr int32_t CLASSIC_ZR = 15;
    static constexpr int32_t CLASSIC_SELECT = 16;
    static constexpr int32_t CLASSIC_START = 17;
    static constexpr int32_t CLASSIC_HOME = 19;
    // CLASSIC_ONE and CLASSIC_TWO are both -1, so they cannot be told apart by value, and a switch
    // with a case for each would not compile.
    static constexpr int32_t CLASSIC_ONE = -1;
    static constexpr int32_t CLASSIC_TWO = -1;
    static constexpr int32_t CLASSIC_DPAD_UP = 4;
    static constexpr int32_t CLASSIC_DPAD_DOWN = 5;
    static constexpr int32_t CLASSIC_DPAD_LEFT = 6;
    static constexpr int32_t CLASSIC_DPAD_RIGHT = 7;
    // The same numbers, 2 and 3, as the axes RIGHT_ANALOG_STICK is built on.
    static constexpr int32_t NUNCHUK_POINTER_X = 2;
    static constexpr int32_t NUNCHUK_POINTER_Y = 3;
    // 4 and 5 are also the d-pad up and down ids of the nunchuk and classic sets.
    static constexpr int32_t LEFT_TRIGGER_FAKE = 4;
    static constexpr int32_t RIGHT_TRIGGER_FAKE = 5;
    // These four must equal the direction ids given to the REMOTE_DPAD record, 22 to 25 in the
    // order up, down, left, right; change both together.
    static constexpr int32_t REMOTE_DPAD_UP = 22;
    static constexpr int32_t REMOTE_DPAD_DOWN = 23;
    static constexpr int32_t REMOTE_DPAD_LEFT = 24;
    static constexpr int32_t REMOTE_DPAD_RIGHT = 25;
    // A stick record that stands for a d-pad, hence its ONLY_DIGITAL mode.
    static rt::Ref<OrbGamepadAnalogStick> REMOTE_DPAD;
    static rt::Ref<OrbGamepadAnalogStick> LEFT_ANALOG_STICK;
    static rt::Ref<OrbGamepadAnalogStick> RIGHT_ANALOG_STICK;
};
