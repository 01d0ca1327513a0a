/*
 * Holds the data of one mouse registration and gives scripts a static front door to the manager
 * that keeps such registrations. A record only stores: the manager's update decides when it is hit
 * and calls its callbacks. Each static passes its arguments unchanged to `globalManager`, so that
 * manager has to be set before the first call. Destroying a record empties it in place, which lets
 * lists that still hold it pass over it.
 */
#include "orb/input/mouse/OrbMouseEvent.h"

#include "orb/input/mouse/OrbMouseButton.h"
#include "orb/input/mouse/OrbMouseEventManager.h"
#include "runtime/Error.h"

rt::Ref<OrbMouseEventManager> OrbMouseEvent::globalManager;

// In the initializers `object` means the parameter, not the member, so the sprite cast looks at
// the original value and does not depend on the order of the members. Click, double-click, move
// and wheel callbacks have no parameter here; they stay null until their setters are called.
OrbMouseEvent::OrbMouseEvent(const rt::Value& object, rt::Value onMouseDown, rt::Value onMouseUp,
                             rt::Value onMouseOver, rt::Value onMouseOut, bool mouseChildren, bool mouseEnabled,
                             bool pixelPerfect, rt::Ref<rt::Array> mouseButtons)
    : object(object.as<OrbObject>()),
      onMouseDown(std::move(onMouseDown)),
      onMouseUp(std::move(onMouseUp)),
      onMouseOver(std::move(onMouseOver)),
      onMouseOut(std::move(onMouseOut)),
      mouseChildren(mouseChildren),
      mouseEnabled(mouseEnabled),
      pixelPerfect(pixelPerfect),
      sprite(object.as<OrbSprite>()),
      mouseButtons(std::move(mouseButtons)) {
    // `this->` is needed because the parameter of the same name has been moved from. Only a null
    // list is replaced: an empty one is kept, and then no button triggers the down or up callback.
    if (!this->mouseButtons) {
        this->mouseButtons = rt::make<rt::Array>();
        this->mouseButtons->push(rt::Value(OrbMouseButton::LEFT));
    }
}

// The manager may still have this record in its over, down or click list when it is destroyed. The
// null object and callbacks are what it tests before a call, so a removed record stays silent,
// with no final out callback.
void OrbMouseEvent::destroy() {
    object = nullptr;
    sprite = nullptr;
    for (rt::Value* callback : {&onMouseDown, &onMouseUp, &onMouseClick, &onMouseDoubleClick, &onMouseOver,
                                &onMouseOut, &onMouseMove, &onMouseWheel})
        *callback = rt::Value();
    mouseButtons = nullptr;
}

namespace {
// Looks the manager up on each call, so replacing `globalManager` takes effect at once.
OrbMouseEventManager& manager() { return rt::deref(OrbMouseEvent::globalManager); }
}  // namespace

rt::Ref<OrbObject> OrbMouseEvent::add(const rt::Ref<OrbObject>& object, const rt::Value& onMouseDown,
                                      const rt::Value& onMouseUp, const rt::Value& onMouseOver,
                                      const rt::Value& onMouseOut, bool mouseChildren, bool mouseEnabled,
                                      bool pixelPerfect, const rt::Ref<rt::Array>& mouseButtons) {
    return manager().add(object, onMouseDown, onMouseUp, onMouseOver, onMouseOut, mouseChildren, mouseEnabled,
                         pixelPerfect, mouseButtons);
}
// Returns the object it was given, whether or not a record was found.
rt::Ref<OrbObject> OrbMouseEvent::remove(const rt::Ref<OrbObject>& object) { return manager().remove(object); }
void OrbMouseEvent::removeAll() { manager().removeAll(); }
void OrbMouseEvent::reorder() { manager().reorder(); }
// This setter and the ones below do nothing for an object that has no record, so `add` must come
// first.
void OrbMouseEvent::setMouseDownCallback(const rt::Ref<OrbObject>& o, const rt::Value& c) { manager().setMouseDownCallback(o, c); }
void OrbMouseEvent::setMouseUpCallback(const rt::Ref<OrbObject>& o, const rt::Value& c) { manager().setMouseUpCallback(o, c); }
void OrbMouseEvent::setMouseClickCallback(const rt::Ref<OrbObject>& o, const rt::Value& c) { manager().setMouseClickCallback(o, c); }
void OrbMouseEvent::setMouseDoubleClickCallback(const rt::Ref<OrbObject>& o, const rt::Value& c) {
    manager().setMouseDoubleClickCallback(o, c);
}
void OrbMouseEvent::setMouseOverCallback(const rt::Ref<OrbObject>& o, const rt::Value& c) { manager().setMouseOverCallback(o, c); }
void OrbMouseEvent::setMouseOutCallback(const rt::Ref<OrbObject>& o, const rt::Value& c) { manager().setMouseOutCallback(o, c); }
void OrbMouseEvent::setMouseMoveCallback(const rt::Ref<OrbObject>& o, const rt::Value& c) { manager().setMouseMoveCallback(o, c); }
void OrbMouseEvent::setMouseWheelCallback(const rt::Ref<OrbObject>& o, const rt::Value& c) { manager().setMouseWheelCallback(o, c); }
void OrbMouseEvent::setObjectMouseEnabled(const rt::Ref<OrbObject>& o, bool v) { manager().setObjectMouseEnabled(o, v); }
void OrbMouseEvent::setObjectMouseChildren(const rt::Ref<OrbObject>& o, bool v) { manager().setObjectMouseChildren(o, v); }
// The list replaces the old one. Null is stored as it is here, without the constructor's change to
// the left button.
void OrbMouseEvent::setObjectMouseButtons(const rt::Ref<OrbObject>& o, const rt::Ref<rt::Array>& buttons) {
    manager().setObjectMouseButtons(o, buttons);
}
// The two queries differ for an unregistered object: this one answers false, the next one throws.
bool OrbMouseEvent::isObjectMouseEnabled(const rt::Ref<OrbObject>& o) { return manager().isObjectMouseEnabled(o); }
bool OrbMouseEvent::isObjectMouseChildren(const rt::Ref<OrbObject>& o) { return manager().isObjectMouseChildren(o); }

RT_REFLECT(OrbMouseEvent, "orb.input.mouse.OrbMouseEvent", rt::Object) {
    r.construct([](rt::Args a) {
        return rt::make<OrbMouseEvent>(a.value(0), a.value(1), a.value(2), a.value(3), a.value(4), a.flag(5),
                                       a.flag(6), a.flag(7), rt::Ref<rt::Array>(a.value(8).asArray()));
    });
    r.field("object", &OrbMouseEvent::object);
    r.functionField("onMouseDown", &OrbMouseEvent::onMouseDown);
    r.functionField("onMouseUp", &OrbMouseEvent::onMouseUp);
    r.functionField("onMouseClick", &OrbMouseEvent::onMouseClick);
    r.functionField("onMouseDoubleClick", &OrbMouseEvent::onMouseDoubleClick);
    r.functionField("onMouseOver", &OrbMouseEvent::onMouseOver);
    r.functionField("onMouseOut", &OrbMouseEvent::onMouseOut);
    r.functionField("onMouseMove", &OrbMouseEvent::onMouseMove);
    r.functionField("onMouseWheel", &OrbMouseEvent::onMouseWheel);
    r.field("mouseChildren", &OrbMouseEvent::mouseChildren);
    r.field("mouseEnabled", &OrbMouseEvent::mouseEnabled);
    r.field("pixelPerfect", &OrbMouseEvent::pixelPerfect);
    r.field("sprite", &OrbMouseEvent::sprite);
    r.field("mouseButtons", &OrbMouseEvent::mouseButtons);
    r.field("currentMouseButton", &OrbMouseEvent::currentMouseButton);
    r.method("destroy", &OrbMouseEvent::destroy);
    r.staticField("globalManager", &OrbMouseEvent::globalManager);
    // The defaults are spelled out again because a function pointer does not carry C++ default
    // arguments. The eight values stand for everything after `object` and have to match the
    // declaration in the header.
    r.staticMethod("add", &OrbMouseEvent::add,
                   {rt::Value(), rt::Value(), rt::Value(), rt::Value(), false, true, true, rt::Value()});
    r.staticMethod("remove", &OrbMouseEvent::remove);
    r.staticMethod("removeAll", &OrbMouseEvent::removeAll);
    r.staticMethod("reorder", &OrbMouseEvent::reorder);
    r.staticMethod("setMouseDownCallback", &OrbMouseEvent::setMouseDownCallback);
    r.staticMethod("setMouseUpCallback", &OrbMouseEvent::setMouseUpCallback);
    r.staticMethod("setMouseClickCallback", &OrbMouseEvent::setMouseClickCallback);
    r.staticMethod("setMouseDoubleClickCallback", &OrbMouseEvent::setMouseDoubleClickCallback);
    r.staticMethod("setMouseOverCallback", &OrbMouseEvent::setMouseOverCallback);
    r.staticMethod("setMouseOutCallback", &OrbMouseEvent::setMouseOutCallback);
    r.staticMethod("setMouseMoveCallback", &OrbMouseEvent::setMouseMoveCallback);
    r.staticMethod("setMouseWheelCallback", &OrbMouseEvent::setMouseWheelCallback);
    r.staticMethod("setObjectMouseEnabled", &OrbMouseEvent::setObjectMouseEnabled);
    r.staticMethod("setObjectMouseChildren", &OrbMouseEvent::setObjectMouseChildren);
    r.staticMethod("setObjectMouseButtons", &OrbMouseEvent::setObjectMouseButtons);
    r.staticMethod("isObjectMouseEnabled", &OrbMouseEvent::isObjectMouseEnabled);
    r.staticMethod("isObjectMouseChildren", &OrbMouseEvent::isObjectMouseChildren);
}
