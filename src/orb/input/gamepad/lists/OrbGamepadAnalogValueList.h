/*
 * Gives scripts and game code named getters over three general queries, which the source file
 * forwards to the gamepad. Each named getter only fixes the logical id to ask for.
 */
#pragma once

#include <cstdint>

#include "orb/input/gamepad/OrbGamepadInputID.h"
#include "runtime/Reflect.h"
#include "runtime/Weak.h"

// A forward declaration is enough for the pointer kept here; the queries that look inside the
// gamepad are defined in the source file.
class OrbGamepad;

// A gamepad's analog values by name: stick axes, triggers and pointer axes, cut by the dead zone.
class OrbGamepadAnalogValueList : public rt::Object {
    RT_CLASS(OrbGamepadAnalogValueList);

public:
    explicit OrbGamepadAnalogValueList(OrbGamepad* gamepad) : gamepad(gamepad) {}

    // Weak, so the list does not keep its owner alive.
    rt::Weak<OrbGamepad> gamepad;  // the owner

    OrbGamepad* get_gamepad() const { return gamepad; }
    void set_gamepad(OrbGamepad* value) { gamepad = value; }

    double getAxis(int32_t id) const;
    double getXAxis(int32_t stickID) const;
    double getYAxis(int32_t stickID) const;

    double get_LEFT_STICK_X() const { return getXAxis(OrbGamepadInputID::LEFT_ANALOG_STICK); }
    double get_LEFT_STICK_Y() const { return getYAxis(OrbGamepadInputID::LEFT_ANALOG_STICK); }
    double get_RIGHT_STICK_X() const { return getXAxis(OrbGamepadInputID::RIGHT_ANALOG_STICK); }
    double get_RIGHT_STICK_Y() const { return getYAxis(OrbGamepadInputID::RIGHT_ANALOG_STICK); }
    // A trigger is one axis, so it goes through getAxis, while a stick needs the x or y query.
    double get_LEFT_TRIGGER() const { return getAxis(OrbGamepadInputID::LEFT_TRIGGER); }
    double get_RIGHT_TRIGGER() const { return getAxis(OrbGamepadInputID::RIGHT_TRIGGER); }
    double get_POINTER_X() const { return getAxis(OrbGamepadInputID::POINTER_X); }
    double get_POINTER_Y() const { return getAxis(OrbGamepadInputID::POINTER_Y); }
};
