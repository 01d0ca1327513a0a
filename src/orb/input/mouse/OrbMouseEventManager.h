#pragma once

#include <cstdint>

#include "orb/OrbBasic.h"
#include "orb/input/mouse/OrbMouseEvent.h"
#include "orb/math/OrbBasePoint.h"
#include "runtime/Array.h"
#include "orb/util/OrbSignal0.h"
#include "runtime/Function.h"

class OrbCamera;
class OrbGroup;
class OrbPointer;

// Calls the mouse callbacks registered on single game objects. Once per frame, as a plugin
// (after the inputs, before the state), it finds the registered objects under the mouse or a
// touch point, walking the registry in order, and calls the over, out, move, down, up, click,
// double-click and wheel callbacks of what happened. A hit whose registration has
// `mouseChildren` false covers every registration behind it. Registrations are dropped before
// every state switch.
class OrbMouseEventManager : public OrbBasic {
    RT_CLASS(OrbMouseEventManager);

public:
    OrbMouseEventManager();
    ~OrbMouseEventManager() override;

    // The registry, in dispatch order; it owns the records.
    rt::Ref<rt::Array> _list = rt::make<rt::Array>();
    // The hits of the last pass.
    rt::Ref<rt::Array> _overList = rt::make<rt::Array>();
    // Hit at the last left press and wanting a click or double click.
    rt::Ref<rt::Array> _downList = rt::make<rt::Array>();
    // Clicked at the last left release and waiting for the second click.
    rt::Ref<rt::Array> _clickList = rt::make<rt::Array>();
    int32_t mouseClickedTime = -1;
    rt::Ref<OrbBasePoint> _point = OrbBasePoint::get();
    // Longest time, in ms, between the two releases of a double click.
    int32_t maxDoubleClickDelay = 500;

    // Registers the object (again, if it already is) with the callbacks and flags.
    rt::Ref<OrbObject> add(const rt::Ref<OrbObject>& object, const rt::Value& onMouseDown = {},
                           const rt::Value& onMouseUp = {}, const rt::Value& onMouseOver = {},
                           const rt::Value& onMouseOut = {}, bool mouseChildren = false, bool mouseEnabled = true,
                           bool pixelPerfect = true, const rt::Ref<rt::Array>& mouseButtons = nullptr);
    // Appends a record without mouseChildren; puts one with it before the first such record, so
    // the newest of those comes first.
    rt::Ref<OrbMouseEvent> addEvent(const rt::Ref<OrbMouseEvent>& event);
    // Destroys and drops every registration of the object.
    rt::Ref<OrbObject> remove(const rt::Ref<OrbObject>& object);
    void removeAll();
    // The registry in drawing order of the current state, drawn last first, those without
    // mouseChildren before those with it; registrations outside the state leave it.
    void reorder();
    // The object's first record in the list (the registry when null).
    rt::Ref<OrbMouseEvent> get(const rt::Ref<OrbObject>& object, const rt::Ref<rt::Array>& list = nullptr) const;

    void setMouseDownCallback(const rt::Ref<OrbObject>& object, const rt::Value& callback);
    void setMouseUpCallback(const rt::Ref<OrbObject>& object, const rt::Value& callback);
    void setMouseClickCallback(const rt::Ref<OrbObject>& object, const rt::Value& callback);
    void setMouseDoubleClickCallback(const rt::Ref<OrbObject>& object, const rt::Value& callback);
    void setMouseOverCallback(const rt::Ref<OrbObject>& object, const rt::Value& callback);
    void setMouseOutCallback(const rt::Ref<OrbObject>& object, const rt::Value& callback);
    void setMouseMoveCallback(const rt::Ref<OrbObject>& object, const rt::Value& callback);
    void setMouseWheelCallback(const rt::Ref<OrbObject>& object, const rt::Value& callback);
    void setObjectMouseEnabled(const rt::Ref<OrbObject>& object, bool mouseEnabled);
    void setObjectMouseButtons(const rt::Ref<OrbObject>& object, const rt::Ref<rt::Array>& mouseButtons);
    void setObjectMouseChildren(const rt::Ref<OrbObject>& object, bool mouseChildren);
    // False for an object without a registration.
    bool isObjectMouseEnabled(const rt::Ref<OrbObject>& object) const;
    // Raises an error for an object without a registration.
    bool isObjectMouseChildren(const rt::Ref<OrbObject>& object) const;

    // Whether the mouse or a touch, seen through one of the object's cameras, hits it.
    bool checkOverlap(const rt::Ref<OrbMouseEvent>& event);
    bool checkOverlapWithPoint(const rt::Ref<OrbMouseEvent>& event, const rt::Ref<OrbBasePoint>& point,
                               const rt::Ref<OrbCamera>& camera);
    void traverseOrbGroup(OrbGroup* group, const rt::Ref<rt::Array>& list) const;
    static int32_t sortByMouseChildren(const rt::Ref<OrbMouseEvent>& a, const rt::Ref<OrbMouseEvent>& b);
    void clearRegistry();

    void update(double elapsed) override;
    void destroy() override;

private:
    template <class Setter>
    void withRecord(const rt::Ref<OrbObject>& object, Setter set);
    bool pointerHits(const OrbMouseEvent& event, const OrbPointer& pointer, const rt::Ref<OrbCamera>& camera);
    bool hitsPoint(const OrbMouseEvent& event, OrbBasePoint& point, const rt::Ref<OrbCamera>& camera);

    rt::Ref<rt::Function> removeAllListener_;
    // Held, so the listener comes off it whatever order the program's statics end in.
    rt::Ref<OrbSignal0> stateSwitching_;
};
