#pragma once

#include "orb/input/gamepad/OrbGamepadInputID.h"
#include "orb/input/gamepad/lists/OrbBaseGamepadList.h"

// Every named logical input, in id order, as the gamepad's buttons answer them.
#define ORB_GAMEPAD_BUTTON_NAMES(ENTRY) \
    ENTRY(A) ENTRY(B) ENTRY(X) ENTRY(Y) ENTRY(LEFT_SHOULDER) ENTRY(RIGHT_SHOULDER) ENTRY(BACK) \
    ENTRY(START) ENTRY(LEFT_STICK_CLICK) ENTRY(RIGHT_STICK_CLICK) ENTRY(GUIDE) ENTRY(DPAD_UP) \
    ENTRY(DPAD_DOWN) ENTRY(DPAD_LEFT) ENTRY(DPAD_RIGHT) ENTRY(LEFT_TRIGGER_BUTTON) \
    ENTRY(RIGHT_TRIGGER_BUTTON) ENTRY(LEFT_TRIGGER) ENTRY(RIGHT_TRIGGER) ENTRY(LEFT_ANALOG_STICK) \
    ENTRY(RIGHT_ANALOG_STICK) ENTRY(DPAD) ENTRY(TILT_PITCH) ENTRY(TILT_ROLL) ENTRY(POINTER_X) \
    ENTRY(POINTER_Y) ENTRY(EXTRA_0) ENTRY(EXTRA_1) ENTRY(EXTRA_2) ENTRY(EXTRA_3) \
    ENTRY(LEFT_STICK_DIGITAL_UP) ENTRY(LEFT_STICK_DIGITAL_RIGHT) ENTRY(LEFT_STICK_DIGITAL_DOWN) \
    ENTRY(LEFT_STICK_DIGITAL_LEFT) ENTRY(RIGHT_STICK_DIGITAL_UP) ENTRY(RIGHT_STICK_DIGITAL_RIGHT) \
    ENTRY(RIGHT_STICK_DIGITAL_DOWN) ENTRY(RIGHT_STICK_DIGITAL_LEFT)

// One state of a gamepad's logical inputs by name: `justPressed.A`, `pressed.DPAD_LEFT`. Each
// property translates its input to the model's raw id and asks that button; an input the model
// lacks reads false.
class OrbGamepadButtonList : public OrbBaseGamepadList {
    RT_CLASS(OrbGamepadButtonList);

public:
    using OrbBaseGamepadList::OrbBaseGamepadList;

#define ORB_GAMEPAD_BUTTON_GETTER(name) \
    bool get_##name() const { return checkRaw(rawID(OrbGamepadInputID::name)); }
    ORB_GAMEPAD_BUTTON_NAMES(ORB_GAMEPAD_BUTTON_GETTER)
#undef ORB_GAMEPAD_BUTTON_GETTER

private:
    int32_t rawID(int32_t id) const;
};
