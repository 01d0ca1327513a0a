/*
 * Forwards each analog query to the gamepad and keeps no copy, so a read gives what the gamepad
 * reports at that moment. Sticks are asked by stick id and direction, triggers and pointer by a
 * single input id.
 */
#include "orb/input/gamepad/lists/OrbGamepadAnalogValueList.h"

#include "orb/input/gamepad/OrbGamepad.h"

double OrbGamepadAnalogValueList::getAxis(int32_t id) const { return gamepad->getAxis(id); }

// Takes the logical stick id, such as LEFT_ANALOG_STICK, and not a raw axis number.
double OrbGamepadAnalogValueList::getXAxis(int32_t stickID) const { return gamepad->getXAxis(stickID); }

double OrbGamepadAnalogValueList::getYAxis(int32_t stickID) const { return gamepad->getYAxis(stickID); }

RT_REFLECT(OrbGamepadAnalogValueList, "orb.input.gamepad.lists.OrbGamepadAnalogValueList", rt::Object) {
    r.construct([](rt::Args a) { return rt::make<OrbGamepadAnalogValueList>(a.object<OrbGamepad>(0)); });
    r.property("gamepad", &OrbGamepadAnalogValueList::get_gamepad, &OrbGamepadAnalogValueList::set_gamepad);
    r.method("getAxis", &OrbGamepadAnalogValueList::getAxis);
    r.method("getXAxis", &OrbGamepadAnalogValueList::getXAxis);
    r.method("getYAxis", &OrbGamepadAnalogValueList::getYAxis);
    r.property("LEFT_STICK_X", &OrbGamepadAnalogValueList::get_LEFT_STICK_X);
    r.property("LEFT_STICK_Y", &OrbGamepadAnalogValueList::get_LEFT_STICK_Y);
    r.property("RIGHT_STICK_X", &OrbGamepadAnalogValueList::get_RIGHT_STICK_X);
    r.property("RIGHT_STICK_Y", &OrbGamepadAnalogValueList::get_RIGHT_STICK_Y);
    r.property("LEFT_TRIGGER", &OrbGamepadAnalogValueList::get_LEFT_TRIGGER);
    r.property("RIGHT_TRIGGER", &OrbGamepadAnalogValueList::get_RIGHT_TRIGGER);
    // The pointer is read here without asking the mapping's supportsPointer first;
    // OrbGamepadPointerValueList does ask and gives 0 when it is unset.
    r.property("POINTER_X", &OrbGamepadAnalogValueList::get_POINTER_X);
    r.property("POINTER_Y", &OrbGamepadAnalogValueList::get_POINTER_Y);
}
