/*
 * Answers whether an action is active by looking up its bound codes and asking the engine about
 * each, keyboard first and gamepads second. The public checks differ only in the state constant
 * they hand to two shared loops, query and gamepadQuery. A hit records its device in
 * controllerMode and ends the search, while a miss leaves the mode as it was.
 */
#include "backend/Controls.h"

#include "backend/ClientPrefs.h"
#include "orb/OrbG.h"
#include "orb/input/OrbInput.h"
#include "orb/input/gamepad/OrbGamepadInputID.h"
#include "orb/input/gamepad/OrbGamepadManager.h"
#include "orb/input/keyboard/OrbKey.h"
#include "orb/input/keyboard/OrbKeyboard.h"
#include "runtime/Error.h"

// Constructing a Controls does not set this; it stays null until assigned.
rt::Ref<Controls> Controls::instance;

// Takes references to the maps ClientPrefs holds at this moment, so those must exist first. If
// ClientPrefs later points to another map, this object keeps the old one.
Controls::Controls() : keyboardBinds(ClientPrefs::keyBinds), gamepadBinds(ClientPrefs::gamepadBinds) {}

bool Controls::justPressed(const std::string& key) { return query(key, OrbInput::JUST_PRESSED); }
bool Controls::pressed(const std::string& key) { return query(key, OrbInput::PRESSED); }
bool Controls::justReleased(const std::string& key) { return query(key, OrbInput::JUST_RELEASED); }

// These three skip the binding maps, yet a hit still switches controllerMode on.
bool Controls::_myGamepadJustPressed(const rt::Ref<rt::Array>& keys) { return gamepadQuery(keys, OrbInput::JUST_PRESSED); }
bool Controls::_myGamepadPressed(const rt::Ref<rt::Array>& keys) { return gamepadQuery(keys, OrbInput::PRESSED); }
bool Controls::_myGamepadJustReleased(const rt::Ref<rt::Array>& keys) { return gamepadQuery(keys, OrbInput::JUST_RELEASED); }

// A query can change state: a keyboard hit turns controllerMode off and returns before the
// gamepads are asked, even if a bound button is active too.
bool Controls::query(const std::string& key, int32_t state) {
    if (const rt::Array* keys = rt::deref(keyboardBinds).get(key).asArray()) {
        for (const rt::Value& code : keys->items) {
            // A cleared slot binds no key; asked as a key it would answer "no key is down".
            if (code.toInt() == OrbKey::NONE || !OrbG::keys->checkStatus(code.toInt(), state)) continue;
            controllerMode = false;
            return true;
        }
    }
    // An action without a keyboard list still gets here; without a gamepad list the reference is
    // null and the answer is false.
    return gamepadQuery(rt::Ref<rt::Array>(rt::deref(gamepadBinds).get(key).asArray()), state);
}

bool Controls::gamepadQuery(const rt::Ref<rt::Array>& ids, int32_t state) {
    if (!ids) return false;
    for (const rt::Value& id : ids->items) {
        // The cleared slot is tested first, so the gamepads are never asked about NONE.
        if (id.toInt() != OrbGamepadInputID::NONE && OrbG::gamepads->anyHasState(id.toInt(), state)) {
            controllerMode = true;
            return true;
        }
    }
    return false;
}

RT_REFLECT(Controls, "backend.Controls", rt::Object) {
    // Arguments are ignored; the new object takes its bindings from ClientPrefs like any other.
    r.construct([](rt::Args) { return rt::make<Controls>(); });
    // These action properties have a getter and no stored value: each read runs a new query and
    // may therefore flip controllerMode.
    r.property("UI_UP_P", &Controls::get_UI_UP_P);
    r.property("UI_DOWN_P", &Controls::get_UI_DOWN_P);
    r.property("UI_LEFT_P", &Controls::get_UI_LEFT_P);
    r.property("UI_RIGHT_P", &Controls::get_UI_RIGHT_P);
    r.property("NOTE_UP_P", &Controls::get_NOTE_UP_P);
    r.property("NOTE_DOWN_P", &Controls::get_NOTE_DOWN_P);
    r.property("NOTE_LEFT_P", &Controls::get_NOTE_LEFT_P);
    r.property("NOTE_RIGHT_P", &Controls::get_NOTE_RIGHT_P);
    r.property("UI_UP", &Controls::get_UI_UP);
    r.property("UI_DOWN", &Controls::get_UI_DOWN);
    r.property("UI_LEFT", &Controls::get_UI_LEFT);
    r.property("UI_RIGHT", &Controls::get_UI_RIGHT);
    r.property("NOTE_UP", &Controls::get_NOTE_UP);
    r.property("NOTE_DOWN", &Controls::get_NOTE_DOWN);
    r.property("NOTE_LEFT", &Controls::get_NOTE_LEFT);
    r.property("NOTE_RIGHT", &Controls::get_NOTE_RIGHT);
    r.property("UI_UP_R", &Controls::get_UI_UP_R);
    r.property("UI_DOWN_R", &Controls::get_UI_DOWN_R);
    r.property("UI_LEFT_R", &Controls::get_UI_LEFT_R);
    r.property("UI_RIGHT_R", &Controls::get_UI_RIGHT_R);
    r.property("NOTE_UP_R", &Controls::get_NOTE_UP_R);
    r.property("NOTE_DOWN_R", &Controls::get_NOTE_DOWN_R);
    r.property("NOTE_LEFT_R", &Controls::get_NOTE_LEFT_R);
    r.property("NOTE_RIGHT_R", &Controls::get_NOTE_RIGHT_R);
    r.property("ACCEPT", &Controls::get_ACCEPT);
    r.property("BACK", &Controls::get_BACK);
    r.property("PAUSE", &Controls::get_PAUSE);
    r.property("RESET", &Controls::get_RESET);
    // Putting another map in either binding field detaches this object from the bindings in
    // ClientPrefs.
    r.field("keyboardBinds", &Controls::keyboardBinds);
    r.field("gamepadBinds", &Controls::gamepadBinds);
    r.field("controllerMode", &Controls::controllerMode);
    // query is not registered; callers by name choose the state through these three methods.
    r.method("justPressed", &Controls::justPressed);
    r.method("pressed", &Controls::pressed);
    r.method("justReleased", &Controls::justReleased);
    r.method("_myGamepadJustPressed", &Controls::_myGamepadJustPressed);
    r.method("_myGamepadPressed", &Controls::_myGamepadPressed);
    r.method("_myGamepadJustReleased", &Controls::_myGamepadJustReleased);
    r.staticField("instance", &Controls::instance);
}
