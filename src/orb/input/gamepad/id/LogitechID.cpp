/*
 * Builds the two Logitech stick records at start-up and registers them with reflection under their
 * own names.
 */
#include "orb/input/gamepad/id/LogitechID.h"

#include "orb/input/gamepad/id/StickRecords.h"

// Direction ids 24 to 31 lie above every button id in the class.
rt::Ref<OrbGamepadAnalogStick> LogitechID::LEFT_ANALOG_STICK = stickRecord(0, 1, 24, 25, 26, 27);
rt::Ref<OrbGamepadAnalogStick> LogitechID::RIGHT_ANALOG_STICK = stickRecord(2, 3, 28, 29, 30, 31);

RT_REFLECT(LogitechID, "orb.input.gamepad.id.LogitechID", rt::Object) {
    r.staticField("LEFT_ANALOG_STICK", &LogitechID::LEFT_ANALOG_STICK);
    r.staticField("RIGHT_ANALOG_STICK", &LogitechID::RIGHT_ANALOG_STICK);
}
