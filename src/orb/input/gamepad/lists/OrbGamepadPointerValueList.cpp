/*
 * Reads the pointer axes through the gamepad, provided its current mapping has supportsPointer
 * set, as MayflashWiiRemoteMapping does in initValues.
 */
#include "orb/input/gamepad/lists/OrbGamepadPointerValueList.h"

#include "orb/input/gamepad/OrbGamepad.h"

// The check comes first, so a model without a pointer gives 0 for any id and the gamepad is not
// asked.
double OrbGamepadPointerValueList::getAxis(int32_t id) const { return get_isSupported() ? gamepad->getAxis(id) : 0; }

bool OrbGamepadPointerValueList::get_isSupported() const { return gamepad->mapping->supportsPointer; }

RT_REFLECT(OrbGamepadPointerValueList, "orb.input.gamepad.lists.OrbGamepadPointerValueList", rt::Object) {
    r.construct([](rt::Args a) { return rt::make<OrbGamepadPointerValueList>(a.object<OrbGamepad>(0)); });
    r.property("gamepad", &OrbGamepadPointerValueList::get_gamepad, &OrbGamepadPointerValueList::set_gamepad);
    r.method("getAxis", &OrbGamepadPointerValueList::getAxis);
    r.property("X", &OrbGamepadPointerValueList::get_X);
    r.property("Y", &OrbGamepadPointerValueList::get_Y);
    r.property("isSupported", &OrbGamepadPointerValueList::get_isSupported);
}
