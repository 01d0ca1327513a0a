/*
 * Sends each input event of the game to the listed managers in turn and guards the list against
 * two managers of one type. The public operations are thin calls of `forEach`, while the `add` and
 * `replace` templates leave their untyped work to `hasSameType` and `replaceEntry`. Types are
 * compared by simple class name, not by class identity.
 */
#include "orb/system/frontEnds/InputFrontEnd.h"

#include "orb/input/gamepad/OrbGamepadManager.h"
#include "orb/input/keyboard/OrbKeyboard.h"
#include "orb/input/mouse/OrbMouse.h"
#include "orb/input/touch/OrbTouchManager.h"
#include "runtime/EntriesOf.h"

// Defined here because only this file's operations use it. Entries that are no input manager are
// left out of the walk.
template <class F>
void InputFrontEnd::forEach(F call) {
    for (IOrbInputManager& manager : rt::entriesOf<IOrbInputManager>(list)) call(manager);
}

void InputFrontEnd::reset() { forEach([](IOrbInputManager& m) { m.reset(); }); }
void InputFrontEnd::update() { forEach([](IOrbInputManager& m) { m.update(); }); }
void InputFrontEnd::onFocus() { forEach([](IOrbInputManager& m) { m.onFocus(); }); }
void InputFrontEnd::onFocusLost() { forEach([](IOrbInputManager& m) { m.onFocusLost(); }); }
void InputFrontEnd::destroy() { forEach([](IOrbInputManager& m) { m.destroy(); }); }

void InputFrontEnd::onStateSwitch() {
    // With the flag off, the managers carry their state over into the next game state.
    if (resetOnStateSwitch) reset();
}

std::string InputFrontEnd::simpleClassName(const rt::Object& object) {
    const rt::ClassInfo* info = object.classInfo();
    if (!info) return {};  // a class that is not registered has no name
    const std::string& name = info->name();
    // Cuts after the last dot: "orb.system.frontEnds.InputFrontEnd" gives "InputFrontEnd", and a
    // name without a dot is returned whole.
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(dot + 1);
}

// Since packages are ignored, two classes of the same name in different packages count as one
// type, while a subclass with another name counts as a different one.
bool InputFrontEnd::hasSameType(const rt::Object* manager) const {
    if (!manager) return false;
    const std::string name = simpleClassName(*manager);
    for (const rt::Value& entry : list->items)
        if (const rt::Object* listed = entry.rawObject(); listed && simpleClassName(*listed) == name) return true;
    return false;
}

bool InputFrontEnd::replaceEntry(const rt::Object* oldManager, const rt::Ref<rt::Object>& newManager) {
    for (int32_t i = 0; i < list->length(); ++i) {
        // Matches by identity and writes into the same slot, so the new manager keeps the old
        // one's turn in the update order. The search ends at the first match.
        if (list->items[static_cast<size_t>(i)].rawObject() == oldManager) {
            list->set(i, rt::Value(newManager));
            return true;
        }
    }
    return false;
}

RT_REFLECT(InputFrontEnd, "orb.system.frontEnds.InputFrontEnd", rt::Object) {
    r.construct([](rt::Args) { return rt::make<InputFrontEnd>(); });
    r.field("list", &InputFrontEnd::list);
    r.field("resetOnStateSwitch", &InputFrontEnd::resetOnStateSwitch);
    // One add for each manager class, and the replace of the mouse, named after the class.
    r.method("add_orb_input_keyboard_OrbKeyboard", &InputFrontEnd::add<OrbKeyboard>);
    // Each instantiation needs its own script name, because one reflected name binds one member
    // function.
    r.method("add_orb_input_mouse_OrbMouse", &InputFrontEnd::add<OrbMouse>);
    r.method("add_orb_input_touch_OrbTouchManager", &InputFrontEnd::add<OrbTouchManager>);
    r.method("add_orb_input_gamepad_OrbGamepadManager", &InputFrontEnd::add<OrbGamepadManager>);
    r.method("replace_orb_input_mouse_OrbMouse", &InputFrontEnd::replace<OrbMouse>);
    r.method("reset", &InputFrontEnd::reset);
    r.method("update", &InputFrontEnd::update);
    r.method("onFocus", &InputFrontEnd::onFocus);
    r.method("onFocusLost", &InputFrontEnd::onFocusLost);
    r.method("onStateSwitch", &InputFrontEnd::onStateSwitch);
    r.method("destroy", &InputFrontEnd::destroy);
}
