/*
 * Defines the two stick records that the header only declares, and registers them by name for
 * scripts.
 */
#include "orb/input/gamepad/id/XInputID.h"

#include "orb/input/gamepad/id/StickRecords.h"

// Direction numbers 21 to 28 follow DPAD_RIGHT at 20, so they overlap no button.
rt::Ref<OrbGamepadAnalogStick> XInputID::LEFT_ANALOG_STICK = stickRecord(0, 1, 21, 22, 23, 24);
rt::Ref<OrbGamepadAnalogStick> XInputID::RIGHT_ANALOG_STICK = stickRecord(2, 3, 25, 26, 27, 28);

RT_REFLECT(XInputID, "orb.input.gamepad.id.XInputID", rt::Object) {
    r.staticField("LEFT_ANALOG_STICK", &XInputID::LEFT_ANALOG_STICK);
    r.staticField("RIGHT_ANALOG_STICK", &XInputID::RIGHT_ANALOG_STICK);
}
