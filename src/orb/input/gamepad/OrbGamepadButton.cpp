/*
 * Lets scripts build a button from its raw id and reach `value`.
 */
#include "orb/input/gamepad/OrbGamepadButton.h"

RT_REFLECT(OrbGamepadButton, "orb.input.gamepad.OrbGamepadButton", OrbInput) {
    r.construct([](rt::Args a) { return rt::make<OrbGamepadButton>(a.integer(0)); });
    r.field("value", &OrbGamepadButton::value);
}
