#include "orb/input/mouse/OrbMouse.h"

#include "orb/OrbG.h"
#include "orb/system/frontEnds/SignalFrontEnd.h"

OrbMouse::OrbMouse(rt::Ref<platform::Sprite> container) : cursorContainer(std::move(container)) {
    OrbG::signals->postGameStart->add(onGameStartListener());
}

rt::Value OrbMouse::onGameStartListener() { return rt::getField(rt::Value(this), "onGameStart"); }

bool OrbMouse::set_visible(bool value) {
    if (cursorContainer) cursorContainer->visible = value;
    visible = value;
    return value;
}

void OrbMouse::onGameStart() { set_visible(visible); }

void OrbMouse::update() {
    _leftButton->update();
    _middleButton->update();
    _rightButton->update();
    if (!_wheelUsed) wheel = 0;
    _wheelUsed = false;
}

void OrbMouse::reset() {
    _leftButton->reset();
    _middleButton->reset();
    _rightButton->reset();
}

void OrbMouse::onFocus() {
    reset();
    set_visible(_visibleWhenFocusLost);
}

void OrbMouse::onFocusLost() {
    _visibleWhenFocusLost = visible;
    if (_visibleWhenFocusLost) set_visible(false);
}

void OrbMouse::destroy() { OrbG::signals->postGameStart->remove(onGameStartListener()); }

RT_REFLECT(OrbMouse, "orb.input.mouse.OrbMouse", rt::Object) {
    r.construct([](rt::Args a) { return rt::make<OrbMouse>(rt::Ref<platform::Sprite>(a.value(0).as<platform::Sprite>())); });
    r.field("enabled", &OrbMouse::enabled);
    r.field("wheel", &OrbMouse::wheel);
    r.field("cursorContainer", &OrbMouse::cursorContainer);
    r.property("visible", &OrbMouse::visible, nullptr, &OrbMouse::set_visible);
    r.field("useSystemCursor", &OrbMouse::useSystemCursor);
    r.field("_leftButton", &OrbMouse::_leftButton);
    r.field("_middleButton", &OrbMouse::_middleButton);
    r.field("_rightButton", &OrbMouse::_rightButton);
    r.field("_wheelUsed", &OrbMouse::_wheelUsed);
    r.field("_visibleWhenFocusLost", &OrbMouse::_visibleWhenFocusLost);
    r.method("set_visible", &OrbMouse::set_visible);
    r.method("onGameStart", &OrbMouse::onGameStart);
    r.method("update", &OrbMouse::update);
    r.method("reset", &OrbMouse::reset);
    r.method("onFocus", &OrbMouse::onFocus);
    r.method("onFocusLost", &OrbMouse::onFocusLost);
    r.method("destroy", &OrbMouse::destroy);
}
