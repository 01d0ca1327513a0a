/*
 * Exposes pitch and roll as named reads of one guarded axis query. A result of 0 can mean level or
 * unsupported; get_isSupported tells them apart.
 */
#pragma once

#include <cstdint>

#include "orb/input/gamepad/OrbGamepadInputID.h"
#include "runtime/Reflect.h"
#include "runtime/Weak.h"

class OrbGamepad;

// A gamepad's tilt, for models with motion sensors; 0 otherwise.
class OrbGamepadMotionValueList : public rt::Object {
    RT_CLASS(OrbGamepadMotionValueList);

public:
    explicit OrbGamepadMotionValueList(OrbGamepad* gamepad) : gamepad(gamepad) {}

    // Weak, so the list does not keep its owner alive.
    rt::Weak<OrbGamepad> gamepad;  // the owner

    OrbGamepad* get_gamepad() const { return gamepad; }
    void set_gamepad(OrbGamepad* value) { gamepad = value; }

    double getAxis(int32_t id) const;
    bool get_isSupported() const;
    double get_TILT_PITCH() const { return getAxis(OrbGamepadInputID::TILT_PITCH); }
    double get_TILT_ROLL() const { return getAxis(OrbGamepadInputID::TILT_ROLL); }
};
