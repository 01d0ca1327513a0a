#include "orb/input/OrbKeyManager.h"

void OrbKeyManager::update() {
    eachKey([](OrbInput& key) { key.update(); });
}

void OrbKeyManager::reset() {
    eachKey([](OrbInput& key) { key.release(); });
}

bool OrbKeyManager::checkKeyArrayState(const rt::Ref<rt::Array>& keys, int32_t status) const {
    if (!keys || !_keyListArray) return false;
    for (const rt::Value& key : keys->items) {
        if (key.isNull()) continue;
        for (const rt::Value& entry : _keyListArray->items)
            if (const auto* input = entry.as<OrbInput>(); input && input->ID == key && input->hasState(status)) return true;
    }
    return false;
}

void OrbKeyManager::destroy() { _keyListArray = nullptr; }

RT_REFLECT(OrbKeyManager, "orb.input.OrbKeyManager", IOrbInputManager) {
    r.field("enabled", &OrbKeyManager::enabled);
    r.field("preventDefaultKeys", &OrbKeyManager::preventDefaultKeys);
    r.field("_keyListArray", &OrbKeyManager::_keyListArray);
    r.method("update", &OrbKeyManager::update);
    r.method("reset", &OrbKeyManager::reset);
    r.method("onFocus", &OrbKeyManager::onFocus);
    r.method("onFocusLost", &OrbKeyManager::onFocusLost);
    r.method("destroy", &OrbKeyManager::destroy);
    r.method("anyJustReleased", &OrbKeyManager::anyJustReleased);
    r.method("checkKeyArrayState", &OrbKeyManager::checkKeyArrayState);
}
