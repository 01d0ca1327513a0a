/*
 * Supplies the logical-to-raw lookup used by the named getters, and registers one script property
 * for each of them.
 */
#include "orb/input/gamepad/lists/OrbGamepadButtonList.h"

#include "orb/input/gamepad/OrbGamepad.h"

int32_t OrbGamepadButtonList::rawID(int32_t id) const { return gamepad->mapping->getRawID(id); }

RT_REFLECT(OrbGamepadButtonList, "orb.input.gamepad.lists.OrbGamepadButtonList", OrbBaseGamepadList) {
    r.construct([](rt::Args a) { return rt::make<OrbGamepadButtonList>(a.integer(0), a.object<OrbGamepad>(1)); });
#define ORB_GAMEPAD_BUTTON_PROPERTY(name) r.property(#name, &OrbGamepadButtonList::get_##name);
    // Expands the same name list that generates the getters, so a name added there gains both.
    ORB_GAMEPAD_BUTTON_NAMES(ORB_GAMEPAD_BUTTON_PROPERTY)
#undef ORB_GAMEPAD_BUTTON_PROPERTY
}
