/*
 * Exposes the two pointer coordinates as named reads of one guarded axis query. Since 0 may also
 * be a real position, ask get_isSupported to tell the cases apart.
 */
#pragma once

#include <cstdint>

#include "orb/input/gamepad/OrbGamepadInputID.h"
#include "runtime/Reflect.h"
#include "runtime/Weak.h"

class OrbGamepad;

// A gamepad's pointer position, for models that have a pointer; 0 otherwise.
class OrbGamepadPointerValueList : public rt::Object {
    RT_CLASS(OrbGamepadPointerValueList);

public:
    explicit OrbGamepadPointerValueList(OrbGamepad* gamepad) : gamepad(gamepad) {}

    // Weak, so the list does not keep its owner alive.
    rt::Weak<OrbGamepad> gamepad;  // the owner

    OrbGamepad* get_gamepad() const { return gamepad; }
    void set_gamepad(OrbGamepad* value) { gamepad = value; }

    double getAxis(int32_t id) const;
    double get_X() const { return getAxis(OrbGamepadInputID::POINTER_X); }
    double get_Y() const { return getAxis(OrbGamepadInputID::POINTER_Y); }
    bool get_isSupported() const;
};
