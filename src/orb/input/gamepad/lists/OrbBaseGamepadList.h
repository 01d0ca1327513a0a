#pragma once

#include <cstdint>

#include "runtime/Reflect.h"
#include "runtime/Weak.h"

class OrbGamepad;

// Asks one gamepad whether its inputs are in one state: by logical id, by raw id, or over every
// button it has (ANY, ALL, NONE). Reads the gamepad's settled buttons; holds no state.
class OrbBaseGamepadList : public rt::Object {
    RT_CLASS(OrbBaseGamepadList);

public:
    OrbBaseGamepadList(int32_t status, OrbGamepad* gamepad) : status(status), gamepad(gamepad) {}

    int32_t status;
    rt::Weak<OrbGamepad> gamepad;  // the owner

    OrbGamepad* get_gamepad() const { return gamepad; }
    void set_gamepad(OrbGamepad* value) { gamepad = value; }

    bool check(int32_t id) const;
    bool checkRaw(int32_t rawID) const;
    bool get_ANY() const;
    bool get_ALL() const;
    bool get_NONE() const;
};
