/*
 * Creates the right Joy-Con's stick record and registers it with reflection.
 */
#include "orb/input/gamepad/id/SwitchJoyconRightID.h"

#include "orb/input/gamepad/id/StickRecords.h"

// Same axes and direction ids as the left Joy-Con.
rt::Ref<OrbGamepadAnalogStick> SwitchJoyconRightID::LEFT_ANALOG_STICK = stickRecord(0, 1, 22, 23, 24, 25);

RT_REFLECT(SwitchJoyconRightID, "orb.input.gamepad.id.SwitchJoyconRightID", rt::Object) {
    r.staticField("LEFT_ANALOG_STICK", &SwitchJoyconRightID::LEFT_ANALOG_STICK);
}
