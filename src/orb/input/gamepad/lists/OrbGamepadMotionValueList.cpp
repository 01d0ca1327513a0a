/*
 * Reads tilt through the gamepad, but only when its current mapping declares motion support. The
 * flag is looked up on each read, so a changed mapping counts at once.
 */
#include "orb/input/gamepad/lists/OrbGamepadMotionValueList.h"

#include "orb/input/gamepad/OrbGamepad.h"

// Without support the gamepad is not asked at all, and any id gives 0.
double OrbGamepadMotionValueList::getAxis(int32_t id) const { return get_isSupported() ? gamepad->getAxis(id) : 0; }

bool OrbGamepadMotionValueList::get_isSupported() const { return gamepad->mapping->supportsMotion; }

RT_REFLECT(OrbGamepadMotionValueList, "orb.input.gamepad.lists.OrbGamepadMotionValueList", rt::Object) {
    r.construct([](rt::Args a) { return rt::make<OrbGamepadMotionValueList>(a.object<OrbGamepad>(0)); });
    r.property("gamepad", &OrbGamepadMotionValueList::get_gamepad, &OrbGamepadMotionValueList::set_gamepad);
    r.property("isSupported", &OrbGamepadMotionValueList::get_isSupported);
    r.property("TILT_PITCH", &OrbGamepadMotionValueList::get_TILT_PITCH);
    r.property("TILT_ROLL", &OrbGamepadMotionValueList::get_TILT_ROLL);
    r.method("getAxis", &OrbGamepadMotionValueList::getAxis);
}
