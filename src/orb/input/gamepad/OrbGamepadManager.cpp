#include "orb/input/gamepad/OrbGamepadManager.h"

#include "runtime/ClassInfo.h"

void OrbGamepadManager::callEach(const char* method) {
    if (!_gamepads) return;
    rt::Ref<rt::Array> gamepads = _gamepads;
    for (int32_t i = 0; i < gamepads->length(); ++i)
        if (rt::Value gamepad = gamepads->get(i); !gamepad.isNull())
            rt::callMethod(gamepad, method, {});
}

void OrbGamepadManager::update() { callEach("update"); }

void OrbGamepadManager::reset() { callEach("reset"); }

bool OrbGamepadManager::anyHasState(int32_t id, int32_t state) const {
    if (!_gamepads) return false;
    for (const rt::Value& gamepad : _gamepads->items) {
        if (gamepad.isNull()) continue;
        const rt::Value args[] = {id, state};
        if (rt::callMethod(gamepad, "checkStatus", args).toBool()) return true;
    }
    return false;
}

void OrbGamepadManager::destroy() {
    callEach("destroy");
    _gamepads = nullptr;
    firstActive = nullptr;
    lastActive = nullptr;
}

RT_REFLECT(OrbGamepadManager, "orb.input.gamepad.OrbGamepadManager", rt::Object) {
    r.construct([](rt::Args) { return rt::make<OrbGamepadManager>(); });
    r.field("_gamepads", &OrbGamepadManager::_gamepads);
    r.field("firstActive", &OrbGamepadManager::firstActive);
    r.field("lastActive", &OrbGamepadManager::lastActive);
    r.method("update", &OrbGamepadManager::update);
    r.method("reset", &OrbGamepadManager::reset);
    r.method("onFocus", &OrbGamepadManager::onFocus);
    r.method("onFocusLost", &OrbGamepadManager::onFocusLost);
    r.method("destroy", &OrbGamepadManager::destroy);
    r.method("anyHasState", &OrbGamepadManager::anyHasState);
}
