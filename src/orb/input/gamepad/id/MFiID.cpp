/*
 * Creates the two MFi stick records and makes them reachable through reflection.
 */
#include "orb/input/gamepad/id/MFiID.h"

#include "orb/input/gamepad/id/StickRecords.h"

// Eight consecutive direction ids, left 21 to 24 and right 25 to 28.
rt::Ref<OrbGamepadAnalogStick> MFiID::LEFT_ANALOG_STICK = stickRecord(0, 1, 21, 22, 23, 24);
rt::Ref<OrbGamepadAnalogStick> MFiID::RIGHT_ANALOG_STICK = stickRecord(2, 3, 25, 26, 27, 28);

RT_REFLECT(MFiID, "orb.input.gamepad.id.MFiID", rt::Object) {
    r.staticField("LEFT_ANALOG_STICK", &MFiID::LEFT_ANALOG_STICK);
    r.staticField("RIGHT_ANALOG_STICK", &MFiID::RIGHT_ANALOG_STICK);
}
