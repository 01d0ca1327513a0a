/*
 * Names the raw control numbers of a Wii Remote in three blocks, for the bare remote, with a
 * Nunchuk and with a Classic Controller, and declares three stick records beside them. The numbers
 * are compile-time constants, while the sticks are objects shared by whoever reads them. A raw
 * number can only be read once the attachment is known.
 */
#pragma once

#include <cstdint>

#include "orb/input/gamepad/OrbGamepadAnalogStick.h"
#include "runtime/Reflect.h"

// Raw control ids of the Wii Remote; the same id means another button with each attachment. The remote's cross pad
// reads as a stick that only presses its directions.
class WiiRemoteID final : public rt::Object {
    RT_CLASS(WiiRemoteID);

public:
    // Nothing here needs an instance; every member is static.
    WiiRemoteID() = delete;

    static constexpr int32_t REMOTE_ONE = 9;
    static constexpr int32_t REMOTE_TWO = 10;
    static constexpr int32_t REMOTE_A = 11;
    static constexpr int32_t REMOTE_B = 12;
    static constexpr int32_t REMOTE_PLUS = 13;
    static constexpr int32_t REMOTE_MINUS = 14;
    static constexpr int32_t REMOTE_HOME = 15;
    // From here the button numbers start again at 9: raw 9 is REMOTE_ONE, NUNCHUK_A or CLASSIC_A,
    // depending on the attachment.
    static constexpr int32_t NUNCHUK_A = 9;
    static constexpr int32_t NUNCHUK_B = 10;
    static constexpr int32_t NUNCHUK_C = 11;
    static constexpr int32_t NUNCHUK_Z = 12;
    static constexpr int32_t NUNCHUK_ONE = 13;
    static constexpr int32_t NUNCHUK_TWO = 14;
    static constexpr int32_t NUNCHUK_PLUS = 15;
    static constexpr int32_t NUNCHUK_MINUS = 16;
    static constexpr int32_t NUNCHUK_HOME = 17;
    static constexpr int32_t NUNCHUK_DPAD_UP = 5;
    static constexpr int32_t NUNCHUK_DPAD_DOWN = 6;
    static constexpr int32_t NUNCHUK_DPAD_LEFT = 7;
    static constexpr int32_t NUNCHUK_DPAD_RIGHT = 8;
    static constexpr int32_t CLASSIC_A = 9;
    static constexpr int32_t CLASSIC_B = 10;
    static constexpr int32_t CLASSIC_Y = 11;
    static constexpr int32_t CLASSIC_X = 12;
    static constexpr int32_t CLASSIC_L = 13;
    static constexpr int32_t CLASSIC_R = 14;
    static constexpr int32_t CLASSIC_ZL = 15;
    static constexpr int32_t CLASSIC_ZR = 16;
    static constexpr int32_t CLASSIC_START = 17;
    static constexpr int32_t CLASSIC_SELECT = 18;
    static constexpr int32_t CLASSIC_HOME = 19;
    static constexpr int32_t CLASSIC_ONE = 20;
    static constexpr int32_t CLASSIC_TWO = 21;
    static constexpr int32_t CLASSIC_DPAD_UP = 5;
    static constexpr int32_t CLASSIC_DPAD_DOWN = 6;
    static constexpr int32_t CLASSIC_DPAD_LEFT = 7;
    static constexpr int32_t CLASSIC_DPAD_RIGHT = 8;
    // Pitch and roll trade places with the attachment: pitch is 2 on the bare remote but 3 with
    // the Nunchuk.
    static constexpr int32_t REMOTE_TILT_PITCH = 2;
    static constexpr int32_t REMOTE_TILT_ROLL = 3;
    static constexpr int32_t NUNCHUK_TILT_PITCH = 3;
    static constexpr int32_t NUNCHUK_TILT_ROLL = 2;
    static constexpr int32_t REMOTE_NULL_AXIS = 4;
    static constexpr int32_t NUNCHUK_NULL_AXIS = 4;
    // These reuse numbers found above: 4 is also the null axis, and 5 is also DPAD_UP with either
    // attachment.
    static constexpr int32_t LEFT_TRIGGER_FAKE = 4;
    static constexpr int32_t RIGHT_TRIGGER_FAKE = 5;
    // The remote's own pad starts at 22, just past CLASSIC_TWO at 21, so 22 to 27 collide with no
    // other number in this class.
    static constexpr int32_t REMOTE_DPAD_UP = 22;
    static constexpr int32_t REMOTE_DPAD_DOWN = 23;
    static constexpr int32_t REMOTE_DPAD_LEFT = 24;
    static constexpr int32_t REMOTE_DPAD_RIGHT = 25;
    static constexpr int32_t REMOTE_DPAD_X = 26;
    static constexpr int32_t REMOTE_DPAD_Y = 27;
    static rt::Ref<OrbGamepadAnalogStick> REMOTE_DPAD;
    static rt::Ref<OrbGamepadAnalogStick> LEFT_ANALOG_STICK;
    static rt::Ref<OrbGamepadAnalogStick> RIGHT_ANALOG_STICK;
};
