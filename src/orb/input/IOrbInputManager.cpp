#include "orb/input/IOrbInputManager.h"

RT_REFLECT(IOrbInputManager, "orb.input.IOrbInputManager", rt::Object) {
    r.method("destroy", &IOrbInputManager::destroy);
    r.method("reset", &IOrbInputManager::reset);
    r.method("update", &IOrbInputManager::update);
    r.method("onFocus", &IOrbInputManager::onFocus);
    r.method("onFocusLost", &IOrbInputManager::onFocusLost);
}
