/*
 * Registers the Lua functions that poll input. Small factories each build a callback for one
 * device, with the list name, state or member function to test fixed in its capture; implement
 * then pairs them with their Lua names. Arguments are read through LuaArgs, so missing ones take
 * defaults.
 */
#include "vorpalua/InputFunctions.h"

#include <array>

#include "backend/Controls.h"
#include "backend/TextUtil.h"
#include "orb/OrbG.h"
#include "orb/input/OrbInput.h"
#include "orb/input/gamepad/OrbGamepad.h"
#include "orb/input/gamepad/OrbGamepadInputID.h"
#include "orb/input/gamepad/OrbGamepadManager.h"
#include "orb/input/keyboard/OrbKeyboard.h"
#include "runtime/Error.h"
#include "states/PlayState.h"
#include "vorpalua/GroobaLua.h"

namespace {

// A key of the keyboard's list by its exact name; nil for names that are no key.
GroobaLua::LuaFunction keyboard(const char* list) {
    // The capture holds the pointer, not a copy of the text, so the list name must outlive the
    // callback; string literals do. A missing key name is looked up as the text "null".
    return [list](const LuaArgs& a) {
        return rt::getProperty(rt::getProperty(rt::Value(OrbG::keys), list), a.text(0, "null"));
    };
}

GroobaLua::LuaFunction anyGamepad(int32_t state) {
    return [state](const LuaArgs& a) {
        // Upper-casing lets a script write "a" or "A" for the same input.
        const int32_t id = OrbGamepadInputID::fromString(TextUtil::toUpper(a.text(0, "")));
        return rt::Value(rt::deref(OrbG::gamepads).anyHasState(id, state));
    };
}

// Raises when there is no gamepad manager, but may return null for an id, which the callers check.
// A missing id reads as 0.
OrbGamepad* gamepad(const LuaArgs& a) { return rt::deref(OrbG::gamepads).getByID(a.integer(0)); }

GroobaLua::LuaFunction gamepadAxis(bool horizontal) {
    return [horizontal](const LuaArgs& a) {
        const OrbGamepad* pad = gamepad(a);
        if (!pad) return rt::Value(0.0);
        // A missing or nil second argument means the left stick.
        const int32_t stick = a.boolean(1, true) ? OrbGamepadInputID::LEFT_ANALOG_STICK : OrbGamepadInputID::RIGHT_ANALOG_STICK;
        return rt::Value(horizontal ? pad->getXAxis(stick) : pad->getYAxis(stick));
    };
}

GroobaLua::LuaFunction gamepadButton(const char* list) {
    return [list](const LuaArgs& a) {
        const OrbGamepad* pad = gamepad(a);
        if (!pad) return rt::Value(false);
        const rt::Value state = rt::getProperty(rt::getProperty(rt::Value(pad), list), a.text(1, "null"));
        return rt::Value(state.isBool() && state.rawBool());
    };
}

// A named action of the play state's controls; the four lane names read the note actions.
GroobaLua::LuaFunction action(bool (Controls::*check)(const std::string&)) {
    return [check](const LuaArgs& a) {
        // " Left " becomes "left" and then "note_left" below, so case and outer spaces do not
        // matter.
        const std::string name = TextUtil::trim(TextUtil::toLower(a.text(0, "")));
        // These actions need a play state and raise without one, unlike the script presets of the
        // same names, which use the shared controls.
        if (!PlayState::instance) rt::throwNullReference();
        Controls& controls = rt::deref(PlayState::instance->get_controls());
        const bool lane = name == "left" || name == "down" || name == "up" || name == "right";
        return rt::Value((controls.*check)(lane ? "note_" + name : name));
    };
}

}  // namespace

void InputFunctions::implement(GroobaLua& script) {
    script.addCallback("keyboardJustPressed", keyboard("justPressed"));
    script.addCallback("keyboardPressed", keyboard("pressed"));
    // The three "Released" functions test the just-released state, so a key that is merely up does
    // not answer true.
    script.addCallback("keyboardReleased", keyboard("justReleased"));
    script.addCallback("anyGamepadJustPressed", anyGamepad(OrbInput::JUST_PRESSED));
    script.addCallback("anyGamepadPressed", anyGamepad(OrbInput::PRESSED));
    script.addCallback("anyGamepadReleased", anyGamepad(OrbInput::JUST_RELEASED));
    script.addCallback("gamepadAnalogX", gamepadAxis(true));
    script.addCallback("gamepadAnalogY", gamepadAxis(false));
    script.addCallback("gamepadJustPressed", gamepadButton("justPressed"));
    script.addCallback("gamepadPressed", gamepadButton("pressed"));
    script.addCallback("gamepadReleased", gamepadButton("justReleased"));
    script.addCallback("keyJustPressed", action(&Controls::justPressed));
    script.addCallback("keyPressed", action(&Controls::pressed));
    script.addCallback("keyReleased", action(&Controls::justReleased));
}
