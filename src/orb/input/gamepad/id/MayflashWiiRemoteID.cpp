/*
 * Creates the adapter's three stick records during static initialisation and registers each by
 * name for reflection.
 */
#include "orb/input/gamepad/id/MayflashWiiRemoteID.h"

#include "orb/input/gamepad/id/StickRecords.h"

// Axes 0 and 1 also belong to LEFT_ANALOG_STICK; the direction ids, 22 to 25 here against 26 to 29
// there, keep the two apart.
rt::Ref<OrbGamepadAnalogStick> MayflashWiiRemoteID::REMOTE_DPAD =
    stickRecord(0, 1, 22, 23, 24, 25, 0.5, OrbAnalogToDigitalMode::ONLY_DIGITAL);
rt::Ref<OrbGamepadAnalogStick> MayflashWiiRemoteID::LEFT_ANALOG_STICK = stickRecord(0, 1, 26, 27, 28, 29);
rt::Ref<OrbGamepadAnalogStick> MayflashWiiRemoteID::RIGHT_ANALOG_STICK = stickRecord(2, 3, 30, 31, 32, 33);

RT_REFLECT(MayflashWiiRemoteID, "orb.input.gamepad.id.MayflashWiiRemoteID", rt::Object) {
    r.staticField("REMOTE_DPAD", &MayflashWiiRemoteID::REMOTE_DPAD);
    r.staticField("LEFT_ANALOG_STICK", &MayflashWiiRemoteID::LEFT_ANALOG_STICK);
    r.staticField("RIGHT_ANALOG_STICK", &MayflashWiiRemoteID::RIGHT_ANALOG_STICK);
}
