/*
 * Turns a logical stick id into the raw axis ids of the mapping's stick record and asks the
 * gamepad for their button-like state. A model without that stick, or an id that names no stick,
 * reads false.
 */
#include "orb/input/gamepad/lists/OrbGamepadAnalogStateList.h"

#include "orb/input/gamepad/OrbGamepad.h"

// The state is an argument, not the list's own status, because checkXY also has to ask for
// RELEASED.
bool OrbGamepadAnalogStateList::checkRaw(int32_t rawID, int32_t state) const {
    return gamepad->checkStatusRaw(rawID, state);
}

bool OrbGamepadAnalogStateList::checkX(int32_t stickID) const {
    const OrbGamepadAnalogStick* stick = gamepad->mapping->getAnalogStick(stickID);
    return stick && checkRaw(stick->x, status);
}

bool OrbGamepadAnalogStateList::checkY(int32_t stickID) const {
    const OrbGamepadAnalogStick* stick = gamepad->mapping->getAnalogStick(stickID);
    return stick && checkRaw(stick->y, status);
}

bool OrbGamepadAnalogStateList::checkXY(int32_t stickID) const {
    const OrbGamepadAnalogStick* stick = gamepad->mapping->getAnalogStick(stickID);
    if (!stick) return false;
    const bool xPass = checkRaw(stick->x, status);
    const bool yPass = checkRaw(stick->y, status);
    // For JUST_PRESSED: x just pressed with y at rest passes, and so do both in the same frame. If
    // y is already held when x gets pressed, neither branch applies and the result is false, so a
    // stick that is already out does not count as moving again.
    if (xPass && yPass) return true;
    if (xPass && checkRaw(stick->y, OrbInput::RELEASED)) return true;
    return yPass && checkRaw(stick->x, OrbInput::RELEASED);
}

RT_REFLECT(OrbGamepadAnalogStateList, "orb.input.gamepad.lists.OrbGamepadAnalogStateList", rt::Object) {
    r.construct([](rt::Args a) { return rt::make<OrbGamepadAnalogStateList>(a.integer(0), a.object<OrbGamepad>(1)); });
    r.property("gamepad", &OrbGamepadAnalogStateList::get_gamepad, &OrbGamepadAnalogStateList::set_gamepad);
    r.field("status", &OrbGamepadAnalogStateList::status);
    r.method("checkXY", &OrbGamepadAnalogStateList::checkXY);
    r.method("checkX", &OrbGamepadAnalogStateList::checkX);
    r.method("checkY", &OrbGamepadAnalogStateList::checkY);
    r.method("checkRaw", &OrbGamepadAnalogStateList::checkRaw);
    r.property("LEFT_STICK", &OrbGamepadAnalogStateList::get_LEFT_STICK);
    r.property("LEFT_STICK_X", &OrbGamepadAnalogStateList::get_LEFT_STICK_X);
    r.property("LEFT_STICK_Y", &OrbGamepadAnalogStateList::get_LEFT_STICK_Y);
    r.property("RIGHT_STICK", &OrbGamepadAnalogStateList::get_RIGHT_STICK);
    r.property("RIGHT_STICK_X", &OrbGamepadAnalogStateList::get_RIGHT_STICK_X);
    r.property("RIGHT_STICK_Y", &OrbGamepadAnalogStateList::get_RIGHT_STICK_Y);
}
