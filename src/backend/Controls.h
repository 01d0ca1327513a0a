#pragma once

#include <string>

#include "runtime/Array.h"
#include "runtime/Maps.h"
#include "runtime/Reflect.h"

// The named input actions: whether a key or gamepad input bound to an action went down, is
// held or went up in this frame. The keyboard is asked first; `controllerMode` remembers which
// device answered last. The binding maps are ClientPrefs' own, so rebinding in place is seen
// by the next query.
class Controls final : public rt::Object {
    RT_CLASS(Controls);

public:
    Controls();

    static rt::Ref<Controls> instance;

    rt::Ref<rt::StringMap> keyboardBinds;
    rt::Ref<rt::StringMap> gamepadBinds;
    bool controllerMode = false;

    bool justPressed(const std::string& key);
    bool pressed(const std::string& key);
    bool justReleased(const std::string& key);
    // The gamepad half of the queries on an explicit list of gamepad input ids.
    bool _myGamepadJustPressed(const rt::Ref<rt::Array>& keys);
    bool _myGamepadPressed(const rt::Ref<rt::Array>& keys);
    bool _myGamepadJustReleased(const rt::Ref<rt::Array>& keys);

    bool get_UI_UP_P() { return justPressed("ui_up"); }
    bool get_UI_DOWN_P() { return justPressed("ui_down"); }
    bool get_UI_LEFT_P() { return justPressed("ui_left"); }
    bool get_UI_RIGHT_P() { return justPressed("ui_right"); }
    bool get_NOTE_UP_P() { return justPressed("note_up"); }
    bool get_NOTE_DOWN_P() { return justPressed("note_down"); }
    bool get_NOTE_LEFT_P() { return justPressed("note_left"); }
    bool get_NOTE_RIGHT_P() { return justPressed("note_right"); }
    bool get_UI_UP() { return pressed("ui_up"); }
    bool get_UI_DOWN() { return pressed("ui_down"); }
    bool get_UI_LEFT() { return pressed("ui_left"); }
    bool get_UI_RIGHT() { return pressed("ui_right"); }
    bool get_NOTE_UP() { return pressed("note_up"); }
    bool get_NOTE_DOWN() { return pressed("note_down"); }
    bool get_NOTE_LEFT() { return pressed("note_left"); }
    bool get_NOTE_RIGHT() { return pressed("note_right"); }
    bool get_UI_UP_R() { return justReleased("ui_up"); }
    bool get_UI_DOWN_R() { return justReleased("ui_down"); }
    bool get_UI_LEFT_R() { return justReleased("ui_left"); }
    bool get_UI_RIGHT_R() { return justReleased("ui_right"); }
    bool get_NOTE_UP_R() { return justReleased("note_up"); }
    bool get_NOTE_DOWN_R() { return justReleased("note_down"); }
    bool get_NOTE_LEFT_R() { return justReleased("note_left"); }
    bool get_NOTE_RIGHT_R() { return justReleased("note_right"); }
    bool get_ACCEPT() { return justPressed("accept"); }
    bool get_BACK() { return justPressed("back"); }
    bool get_PAUSE() { return justPressed("pause"); }
    bool get_RESET() { return justPressed("reset"); }

private:
    bool query(const std::string& key, int32_t state);
    bool gamepadQuery(const rt::Ref<rt::Array>& ids, int32_t state);
};
