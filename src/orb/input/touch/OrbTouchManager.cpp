#include "orb/input/touch/OrbTouchManager.h"

#include "orb/input/OrbInput.h"
#include "runtime/ClassInfo.h"

namespace {
OrbInput* inputOf(const rt::Value& touch) { return rt::getField(touch, "input").as<OrbInput>(); }

}  // namespace

void OrbTouchManager::update() {
    if (!list) return;
    for (int32_t i = list->length() - 1; i >= 0; --i) {
        rt::Value touch = list->get(i);
        OrbInput* input = inputOf(touch);
        if (input && input->current == OrbInput::RELEASED) {
            input->reset();
            list->items.erase(list->items.begin() + i);
            _inactiveTouches->push(touch);
        } else {
            rt::callMethod(touch, "update", {});
        }
    }
}

void OrbTouchManager::reset() {
    if (!list) return;
    for (const rt::Value& touch : list->items) {
        if (OrbInput* input = inputOf(touch)) input->reset();
        _inactiveTouches->push(touch);
    }
    list->items.clear();
}

void OrbTouchManager::destroy() {
    for (const rt::Ref<rt::Array>& touches : {list, _inactiveTouches})
        if (touches)
            for (const rt::Value& touch : touches->items) rt::callMethod(touch, "destroy", {});
    list = nullptr;
    _inactiveTouches = nullptr;
}

RT_REFLECT(OrbTouchManager, "orb.input.touch.OrbTouchManager", rt::Object) {
    r.construct([](rt::Args) { return rt::make<OrbTouchManager>(); });
    r.field("list", &OrbTouchManager::list);
    r.field("_inactiveTouches", &OrbTouchManager::_inactiveTouches);
    r.method("update", &OrbTouchManager::update);
    r.method("reset", &OrbTouchManager::reset);
    r.method("onFocus", &OrbTouchManager::onFocus);
    r.method("onFocusLost", &OrbTouchManager::onFocusLost);
    r.method("destroy", &OrbTouchManager::destroy);
}
