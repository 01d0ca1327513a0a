/*
 * Makes the two OUYA stick records at start-up and exposes them to reflection.
 */
#include "orb/input/gamepad/id/OUYAID.h"

#include "orb/input/gamepad/id/StickRecords.h"

// Directions take 23 to 30, a range that no button id of the class falls in.
rt::Ref<OrbGamepadAnalogStick> OUYAID::LEFT_ANALOG_STICK = stickRecord(0, 1, 23, 24, 25, 26);
rt::Ref<OrbGamepadAnalogStick> OUYAID::RIGHT_ANALOG_STICK = stickRecord(2, 3, 27, 28, 29, 30);

RT_REFLECT(OUYAID, "orb.input.gamepad.id.OUYAID", rt::Object) {
    r.staticField("LEFT_ANALOG_STICK", &OUYAID::LEFT_ANALOG_STICK);
    r.staticField("RIGHT_ANALOG_STICK", &OUYAID::RIGHT_ANALOG_STICK);
}
