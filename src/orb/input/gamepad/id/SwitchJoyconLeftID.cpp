/*
 * Creates the left Joy-Con's single stick record and registers it with reflection.
 */
#include "orb/input/gamepad/id/SwitchJoyconLeftID.h"

#include "orb/input/gamepad/id/StickRecords.h"

// Directions start at 22, just past CAPTURE at 21.
rt::Ref<OrbGamepadAnalogStick> SwitchJoyconLeftID::LEFT_ANALOG_STICK = stickRecord(0, 1, 22, 23, 24, 25);

RT_REFLECT(SwitchJoyconLeftID, "orb.input.gamepad.id.SwitchJoyconLeftID", rt::Object) {
    r.staticField("LEFT_ANALOG_STICK", &SwitchJoyconLeftID::LEFT_ANALOG_STICK);
}
