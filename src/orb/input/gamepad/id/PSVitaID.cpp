/*
 * Defines the two PS Vita stick records and registers both with reflection.
 */
#include "orb/input/gamepad/id/PSVitaID.h"

#include "orb/input/gamepad/id/StickRecords.h"

// The directions begin at 21, directly after DPAD_RIGHT at 20, and end at 28.
rt::Ref<OrbGamepadAnalogStick> PSVitaID::LEFT_ANALOG_STICK = stickRecord(0, 1, 21, 22, 23, 24);
rt::Ref<OrbGamepadAnalogStick> PSVitaID::RIGHT_ANALOG_STICK = stickRecord(2, 3, 25, 26, 27, 28);

RT_REFLECT(PSVitaID, "orb.input.gamepad.id.PSVitaID", rt::Object) {
    r.staticField("LEFT_ANALOG_STICK", &PSVitaID::LEFT_ANALOG_STICK);
    r.staticField("RIGHT_ANALOG_STICK", &PSVitaID::RIGHT_ANALOG_STICK);
}
