/*
 * Moves an input between its four states: `press` and `release` react to events, and `update` ages
 * the just-changed states. `last` delays that ageing, so a change stays visible for one full step.
 */
#include "orb/input/OrbInput.h"

// Pressing an input that is already down, as key repeat does, gives PRESSED and not a second
// JUST_PRESSED.
void OrbInput::press() {
    last = current;
    current = get_pressed() ? PRESSED : JUST_PRESSED;
}

void OrbInput::release() {
    last = current;
    current = get_pressed() ? JUST_RELEASED : RELEASED;
}

void OrbInput::update() {
    // A press from rest leaves last 0 and current 2; the first update only copies the 2 into
    // `last`, the second finds both at 2 and sets PRESSED.
    if (last == JUST_RELEASED && current == JUST_RELEASED) current = RELEASED;
    else if (last == JUST_PRESSED && current == JUST_PRESSED) current = PRESSED;
    last = current;
}

void OrbInput::reset() { current = last = RELEASED; }

// RELEASED also matches a just-released input, and PRESSED a just-pressed one.
bool OrbInput::hasState(int32_t state) const {
    switch (state) {
        case JUST_RELEASED: return get_justReleased();
        case RELEASED: return get_released();
        case PRESSED: return get_pressed();
        case JUST_PRESSED: return get_justPressed();
        default: return false;
    }
}

RT_REFLECT(OrbInput, "orb.input.OrbInput", rt::Object) {
    r.construct([](rt::Args a) { return rt::make<OrbInput>(a.value(0)); });
    r.field("ID", &OrbInput::ID);
    r.property("justReleased", &OrbInput::get_justReleased);
    r.property("released", &OrbInput::get_released);
    r.property("pressed", &OrbInput::get_pressed);
    r.property("justPressed", &OrbInput::get_justPressed);
    r.field("current", &OrbInput::current);
    r.field("last", &OrbInput::last);
    r.method("press", &OrbInput::press);
    r.method("release", &OrbInput::release);
    r.method("update", &OrbInput::update);
    r.method("reset", &OrbInput::reset);
    r.method("hasState", &OrbInput::hasState);
    r.method("get_justReleased", &OrbInput::get_justReleased);
    r.method("get_released", &OrbInput::get_released);
    r.method("get_pressed", &OrbInput::get_pressed);
    r.method("get_justPressed", &OrbInput::get_justPressed);
}
