#include "orb/input/OrbKeyManager.h"

void OrbKeyManager::update() {
    eachKey([](OrbInput& key) { key.update(); });
}

void OrbKeyManager::reset() {
    eachKey([](OrbInput& key) { key.release(); });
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
}
