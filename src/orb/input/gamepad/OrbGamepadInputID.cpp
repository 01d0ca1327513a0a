/*
 * Translates between logical input ids and their upper-case names. One hand-written table is the
 * source for both directions; the reverse map is derived from it, so the two cannot disagree.
 */
#include "orb/input/gamepad/OrbGamepadInputID.h"

#include <cctype>

// A new input constant needs a row here, or neither direction knows it. NONE has no row on
// purpose: its id yields no name. The ids cannot be converted by offset between groups, since the
// d-pad runs up, down, left, right (11 to 14) while the stick directions run up, right, down, left
// (34 to 37).
const std::map<int32_t, std::string>& OrbGamepadInputID::toStringMap() {
    static const std::map<int32_t, std::string> names = {
        {ANY, "ANY"},
        {A, "A"},
        {B, "B"},
        {X, "X"},
        {Y, "Y"},
        {LEFT_SHOULDER, "LEFT_SHOULDER"},
        {RIGHT_SHOULDER, "RIGHT_SHOULDER"},
        {BACK, "BACK"},
        {START, "START"},
        {LEFT_STICK_CLICK, "LEFT_STICK_CLICK"},
        {RIGHT_STICK_CLICK, "RIGHT_STICK_CLICK"},
        {GUIDE, "GUIDE"},
        {DPAD_UP, "DPAD_UP"},
        {DPAD_DOWN, "DPAD_DOWN"},
        {DPAD_LEFT, "DPAD_LEFT"},
        {DPAD_RIGHT, "DPAD_RIGHT"},
        {LEFT_TRIGGER_BUTTON, "LEFT_TRIGGER_BUTTON"},
        {RIGHT_TRIGGER_BUTTON, "RIGHT_TRIGGER_BUTTON"},
        {LEFT_TRIGGER, "LEFT_TRIGGER"},
        {RIGHT_TRIGGER, "RIGHT_TRIGGER"},
        {LEFT_ANALOG_STICK, "LEFT_ANALOG_STICK"},
        {RIGHT_ANALOG_STICK, "RIGHT_ANALOG_STICK"},
        {DPAD, "DPAD"},
        {TILT_PITCH, "TILT_PITCH"},
        {TILT_ROLL, "TILT_ROLL"},
        {POINTER_X, "POINTER_X"},
        {POINTER_Y, "POINTER_Y"},
        {EXTRA_0, "EXTRA_0"},
        {EXTRA_1, "EXTRA_1"},
        {EXTRA_2, "EXTRA_2"},
        {EXTRA_3, "EXTRA_3"},
        {LEFT_STICK_DIGITAL_UP, "LEFT_STICK_DIGITAL_UP"},
        {LEFT_STICK_DIGITAL_RIGHT, "LEFT_STICK_DIGITAL_RIGHT"},
        {LEFT_STICK_DIGITAL_DOWN, "LEFT_STICK_DIGITAL_DOWN"},
        {LEFT_STICK_DIGITAL_LEFT, "LEFT_STICK_DIGITAL_LEFT"},
        {RIGHT_STICK_DIGITAL_UP, "RIGHT_STICK_DIGITAL_UP"},
        {RIGHT_STICK_DIGITAL_RIGHT, "RIGHT_STICK_DIGITAL_RIGHT"},
        {RIGHT_STICK_DIGITAL_DOWN, "RIGHT_STICK_DIGITAL_DOWN"},
        {RIGHT_STICK_DIGITAL_LEFT, "RIGHT_STICK_DIGITAL_LEFT"},
    };
    return names;
}

// Built once, on first use, by swapping the pairs of toStringMap(). The names must stay distinct,
// because emplace keeps the first id for a repeated name.
const std::map<std::string, int32_t>& OrbGamepadInputID::fromStringMap() {
    static const std::map<std::string, int32_t> ids = [] {
        std::map<std::string, int32_t> out;
        for (const auto& [id, name] : toStringMap()) out.emplace(name, id);
        return out;
    }();
    return ids;
}

// Folds only a to z, so the result does not depend on the locale: "dpad_up" becomes "DPAD_UP" and
// gives 11. An unknown name and "NONE" both give -1. Compare with NONE instead of testing for a
// negative result, since "any" gives -2.
int32_t OrbGamepadInputID::fromString(const std::string& name) {
    std::string upper = name;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    const auto found = fromStringMap().find(upper);
    return found == fromStringMap().end() ? NONE : found->second;
}

std::optional<std::string> OrbGamepadInputID::toString(int32_t id) {
    const auto found = toStringMap().find(id);
    if (found == toStringMap().end()) return std::nullopt;
    return found->second;
}

RT_REFLECT(OrbGamepadInputID, "orb.input.gamepad.OrbGamepadInputID", rt::Object) {
    r.staticMethod("fromString", &OrbGamepadInputID::fromString);
    r.staticMethod("toString", &OrbGamepadInputID::toString);
}
