/*
 * Answers state questions about a single gamepad by passing them on to it with the status this
 * list was built for. Logical ids are first translated by the gamepad's current mapping.
 */
#include "orb/input/gamepad/lists/OrbBaseGamepadList.h"

#include "orb/input/gamepad/OrbGamepad.h"
#include "orb/input/gamepad/OrbGamepadInputID.h"

bool OrbBaseGamepadList::check(int32_t id) const {
    // ANY and NONE name no single control, so they are answered before the mapping is asked for a
    // raw id.
    if (id == OrbGamepadInputID::ANY) return get_ANY();
    if (id == OrbGamepadInputID::NONE) return !get_ANY();
    return checkRaw(gamepad->mapping->getRawID(id));
}

bool OrbBaseGamepadList::checkRaw(int32_t rawID) const { return gamepad->checkStatusRaw(rawID, status); }

bool OrbBaseGamepadList::get_ANY() const { return gamepad->anyButton(status); }

bool OrbBaseGamepadList::get_ALL() const {
    // With no button list there is nothing to contradict the state, so the answer is true.
    if (!gamepad->buttons) return true;
    // Entries that hold no button are skipped; the first button without the state settles the
    // answer.
    for (const rt::Value& entry : gamepad->buttons->items)
        if (const auto* button = entry.as<OrbGamepadButton>(); button && !button->hasState(status)) return false;
    return true;
}

bool OrbBaseGamepadList::get_NONE() const { return !get_ANY(); }

RT_REFLECT(OrbBaseGamepadList, "orb.input.gamepad.lists.OrbBaseGamepadList", rt::Object) {
    r.construct([](rt::Args a) { return rt::make<OrbBaseGamepadList>(a.integer(0), a.object<OrbGamepad>(1)); });
    r.field("status", &OrbBaseGamepadList::status);
    r.property("gamepad", &OrbBaseGamepadList::get_gamepad, &OrbBaseGamepadList::set_gamepad);
    r.method("check", &OrbBaseGamepadList::check);
    r.method("checkRaw", &OrbBaseGamepadList::checkRaw);
    r.property("ANY", &OrbBaseGamepadList::get_ANY);
    r.property("ALL", &OrbBaseGamepadList::get_ALL);
    r.property("NONE", &OrbBaseGamepadList::get_NONE);
}
