/*
 * Builds the Wii Remote's three stick records and registers them with reflection.
 */
#include "orb/input/gamepad/id/WiiRemoteID.h"

#include "orb/input/gamepad/id/StickRecords.h"

// The 0.5 equals the default threshold but has to be written out, since the mode argument comes
// after it.
rt::Ref<OrbGamepadAnalogStick> WiiRemoteID::REMOTE_DPAD =
    stickRecord(0, 1, 22, 23, 24, 25, 0.5, OrbAnalogToDigitalMode::ONLY_DIGITAL);
// Shares axes 0 and 1 with REMOTE_DPAD, but its directions start at 28.
rt::Ref<OrbGamepadAnalogStick> WiiRemoteID::LEFT_ANALOG_STICK = stickRecord(0, 1, 28, 29, 30, 31);
rt::Ref<OrbGamepadAnalogStick> WiiRemoteID::RIGHT_ANALOG_STICK = stickRecord(2, 3, 32, 33, 34, 35);

RT_REFLECT(WiiRemoteID, "orb.input.gamepad.id.WiiRemoteID", rt::Object) {
    r.staticField("REMOTE_DPAD", &WiiRemoteID::REMOTE_DPAD);
    r.staticField("LEFT_ANALOG_STICK", &WiiRemoteID::LEFT_ANALOG_STICK);
    r.staticField("RIGHT_ANALOG_STICK", &WiiRemoteID::RIGHT_ANALOG_STICK);
}
