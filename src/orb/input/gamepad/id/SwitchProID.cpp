/*
 * Allocates both Switch Pro stick records at start-up and registers them with reflection.
 */
#include "orb/input/gamepad/id/SwitchProID.h"

#include "orb/input/gamepad/id/StickRecords.h"

// The eight direction ids, 22 to 29, follow CAPTURE at 21 and match those in PS4ID.
rt::Ref<OrbGamepadAnalogStick> SwitchProID::LEFT_ANALOG_STICK = stickRecord(0, 1, 22, 23, 24, 25);
rt::Ref<OrbGamepadAnalogStick> SwitchProID::RIGHT_ANALOG_STICK = stickRecord(2, 3, 26, 27, 28, 29);

RT_REFLECT(SwitchProID, "orb.input.gamepad.id.SwitchProID", rt::Object) {
    r.staticField("LEFT_ANALOG_STICK", &SwitchProID::LEFT_ANALOG_STICK);
    r.staticField("RIGHT_ANALOG_STICK", &SwitchProID::RIGHT_ANALOG_STICK);
}
