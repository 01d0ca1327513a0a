/*
 * Builds the three stick lists over the same gamepad. An axis is read like a button here, so
 * leaving rest counts as JUST_PRESSED and coming back to it as JUST_RELEASED; the two state lists
 * differ only in that status.
 */
#include "orb/input/gamepad/lists/OrbGamepadAnalogList.h"

#include "orb/input/OrbInput.h"
#include "orb/input/gamepad/OrbGamepad.h"

OrbGamepadAnalogList::OrbGamepadAnalogList(OrbGamepad* gamepad)
    : value(rt::make<OrbGamepadAnalogValueList>(gamepad)),
      justMoved(rt::make<OrbGamepadAnalogStateList>(OrbInput::JUST_PRESSED, gamepad)),
      justReleased(rt::make<OrbGamepadAnalogStateList>(OrbInput::JUST_RELEASED, gamepad)) {}

RT_REFLECT(OrbGamepadAnalogList, "orb.input.gamepad.lists.OrbGamepadAnalogList", rt::Object) {
    r.construct([](rt::Args a) { return rt::make<OrbGamepadAnalogList>(a.object<OrbGamepad>(0)); });
    r.field("value", &OrbGamepadAnalogList::value);
    r.field("justMoved", &OrbGamepadAnalogList::justMoved);
    r.field("justReleased", &OrbGamepadAnalogList::justReleased);
}
