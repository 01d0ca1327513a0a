/*
 * Turns the mouse events of a display object into hover dimming, a toggle state and a call to a
 * handler. The constructor puts one listener on the button for each event. A press raises
 * `_mouseDown`, and a release counts only while that flag is up; it flips `toggled` and then calls
 * the handler. `destroy` takes the same listeners off again.
 */
#include "orb/system/ui/OrbSystemButton.h"

#include "orb/system/debug/DebuggerUtil.h"
#include "runtime/Function.h"

OrbSystemButton::OrbSystemButton(const rt::Ref<platform::BitmapData>& icon, rt::Value upHandler, bool toggleMode) {
    if (icon) changeIcon(icon);
    this->upHandler = std::move(upHandler);
    this->toggleMode = toggleMode;
    // The button owns its listeners and they live on the button itself, so `this` outlives them.
    listeners_[0] = platform::EventListener::make([this](platform::Event&) { onMouseUp(); });
    listeners_[1] = platform::EventListener::make([this](platform::Event&) { onMouseDown(); });
    listeners_[2] = platform::EventListener::make([this](platform::Event&) { onMouseOut(); });
    listeners_[3] = platform::EventListener::make([this](platform::Event&) { onMouseOver(); });
    // `listeners_[i]` answers `kEvents[i]`, so both arrays must keep the order up, down, out,
    // over.
    for (int i = 0; i < 4; ++i) addEventListener(kEvents[i], listeners_[i]);
}

// The old icon leaves the display list before its replacement is added, so repeated calls do not
// stack icons.
void OrbSystemButton::changeIcon(const rt::Ref<platform::BitmapData>& icon) {
    if (_icon) removeChild(_icon.get());
    _icon = rt::make<platform::Bitmap>(DebuggerUtil::fixSize(icon));
    addChild(_icon);
}

bool OrbSystemButton::set_toggled(bool value) {
    // Outside toggle mode the flag still changes, but the alpha is left alone.
    if (toggleMode) setAlpha(value ? 0.3 : 1);
    return toggled = value;
}

void OrbSystemButton::onMouseUp(const rt::Value&) {
    if (!enabled || !_mouseDown) return;
    // The state is settled before the handler runs, so the handler reads the new `toggled`.
    set_toggled(!toggled);
    _mouseDown = false;
    if (!upHandler.isNull()) rt::callValue(upHandler);
}

void OrbSystemButton::onMouseDown(const rt::Value&) { _mouseDown = true; }

void OrbSystemButton::onMouseOver(const rt::Value&) {
    // The step is relative to the current alpha: 1 becomes 0.8 here and `onMouseOut` adds the 0.2
    // back.
    if (enabled) setAlpha(alpha() - 0.2);
}

void OrbSystemButton::onMouseOut(const rt::Value&) {
    if (enabled) setAlpha(alpha() + 0.2);
}

void OrbSystemButton::destroy() {
    for (int i = 0; i < 4; ++i) removeEventListener(kEvents[i], listeners_[i]);
    _icon = nullptr;
    upHandler = {};
}

RT_REFLECT(OrbSystemButton, "orb.system.ui.OrbSystemButton", platform::Sprite) {
    r.construct([](rt::Args a) {
        return rt::make<OrbSystemButton>(rt::Ref<platform::BitmapData>(a.object<platform::BitmapData>(0)), a.value(1),
                                         a.flag(2));
    });
    r.functionField("upHandler", &OrbSystemButton::upHandler);
    r.field("enabled", &OrbSystemButton::enabled);
    r.field("toggleMode", &OrbSystemButton::toggleMode);
    r.property("toggled", &OrbSystemButton::toggled, nullptr, &OrbSystemButton::set_toggled);
    r.field("_icon", &OrbSystemButton::_icon);
    r.field("_mouseDown", &OrbSystemButton::_mouseDown);
    r.method("changeIcon", &OrbSystemButton::changeIcon);
    r.method("onMouseUp", &OrbSystemButton::onMouseUp);
    r.method("onMouseDown", &OrbSystemButton::onMouseDown);
    r.method("onMouseOver", &OrbSystemButton::onMouseOver);
    r.method("onMouseOut", &OrbSystemButton::onMouseOut);
    r.method("destroy", &OrbSystemButton::destroy);
}
