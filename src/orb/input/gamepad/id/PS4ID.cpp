/*
 * Supplies the two PS4 stick records and their reflected names.
 */
#include "orb/input/gamepad/id/PS4ID.h"

#include "orb/input/gamepad/id/StickRecords.h"

// Left directions are 22 to 25 and right 26 to 29, just below TOUCHPAD_CLICK at 30.
rt::Ref<OrbGamepadAnalogStick> PS4ID::LEFT_ANALOG_STICK = stickRecord(0, 1, 22, 23, 24, 25);
rt::Ref<OrbGamepadAnalogStick> PS4ID::RIGHT_ANALOG_STICK = stickRecord(2, 3, 26, 27, 28, 29);

RT_REFLECT(PS4ID, "orb.input.gamepad.id.PS4ID", rt::Object) {
    r.staticField("LEFT_ANALOG_STICK", &PS4ID::LEFT_ANALOG_STICK);
    r.staticField("RIGHT_ANALOG_STICK", &PS4ID::RIGHT_ANALOG_STICK);
}
