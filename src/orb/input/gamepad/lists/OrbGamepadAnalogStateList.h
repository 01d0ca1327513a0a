#pragma once

#include <cstdint>

#include "orb/input/gamepad/OrbGamepadInputID.h"
#include "runtime/Reflect.h"
#include "runtime/Weak.h"

class OrbGamepad;

// One state (just moved, just released) of a gamepad's sticks: each axis read as a button
// against the dead zone, and the stick as a whole.
class OrbGamepadAnalogStateList : public rt::Object {
    RT_CLASS(OrbGamepadAnalogStateList);

public:
    OrbGamepadAnalogStateList(int32_t status, OrbGamepad* gamepad) : gamepad(gamepad), status(status) {}

    rt::Weak<OrbGamepad> gamepad;  // the owner
    int32_t status;

    OrbGamepad* get_gamepad() const { return gamepad; }
    void set_gamepad(OrbGamepad* value) { gamepad = value; }

    // The stick has the state when both axes have it, or one has it while the other rests.
    bool checkXY(int32_t stickID) const;
    bool checkX(int32_t stickID) const;
    bool checkY(int32_t stickID) const;
    bool checkRaw(int32_t rawID, int32_t state) const;

    bool get_LEFT_STICK() const { return checkXY(OrbGamepadInputID::LEFT_ANALOG_STICK); }
    bool get_LEFT_STICK_X() const { return checkX(OrbGamepadInputID::LEFT_ANALOG_STICK); }
    bool get_LEFT_STICK_Y() const { return checkY(OrbGamepadInputID::LEFT_ANALOG_STICK); }
    bool get_RIGHT_STICK() const { return checkXY(OrbGamepadInputID::RIGHT_ANALOG_STICK); }
    bool get_RIGHT_STICK_X() const { return checkX(OrbGamepadInputID::RIGHT_ANALOG_STICK); }
    bool get_RIGHT_STICK_Y() const { return checkY(OrbGamepadInputID::RIGHT_ANALOG_STICK); }
};
