#pragma once

#include "orb/OrbObject.h"
#include "orb/OrbSprite.h"
#include "orb/util/IOrbDestroyable.h"
#include "runtime/Array.h"
#include "runtime/Reflect.h"

class OrbMouseEventManager;

// One registration of the mouse event manager: a game object, its eight callbacks (each takes
// the object; null for none) and the flags that decide how it is hit and whether it covers the
// registrations behind it. The statics forward to `globalManager`, the manager the game uses.
class OrbMouseEvent : public rt::Object, public IOrbDestroyable {
    RT_CLASS(OrbMouseEvent);

public:
    // `object` stays null for a value that is not an OrbObject; a null button list means the
    // left button alone.
    OrbMouseEvent(const rt::Value& object, rt::Value onMouseDown, rt::Value onMouseUp, rt::Value onMouseOver,
                  rt::Value onMouseOut, bool mouseChildren, bool mouseEnabled, bool pixelPerfect,
                  rt::Ref<rt::Array> mouseButtons);

    rt::Ref<OrbObject> object;
    rt::Value onMouseDown;
    rt::Value onMouseUp;
    rt::Value onMouseClick;
    rt::Value onMouseDoubleClick;
    rt::Value onMouseOver;
    rt::Value onMouseOut;
    rt::Value onMouseMove;
    rt::Value onMouseWheel;
    // True: a hit on the object lets the search go on to the registrations behind it.
    bool mouseChildren;
    // False: never a hit.
    bool mouseEnabled;
    // True: a sprite is hit only where its current frame's pixel shows.
    bool pixelPerfect;
    // The object as a sprite, for the pixel test; set only on construction.
    rt::Ref<OrbSprite> sprite;
    // Button ids (-1 left, -2 middle, -3 right) whose presses and releases call back.
    rt::Ref<rt::Array> mouseButtons;
    // Read and written only by scripts.
    rt::Value currentMouseButton;

    // Drops the object, the sprite, the callbacks and the button list; the flags stay.
    void destroy() override;

    static rt::Ref<OrbMouseEventManager> globalManager;

    // The manager's operations, on `globalManager` (null: the null-reference error).
    static rt::Ref<OrbObject> add(const rt::Ref<OrbObject>& object, const rt::Value& onMouseDown = {},
                                  const rt::Value& onMouseUp = {}, const rt::Value& onMouseOver = {},
                                  const rt::Value& onMouseOut = {}, bool mouseChildren = false,
                                  bool mouseEnabled = true, bool pixelPerfect = true,
                                  const rt::Ref<rt::Array>& mouseButtons = nullptr);
    static rt::Ref<OrbObject> remove(const rt::Ref<OrbObject>& object);
    static void removeAll();
    static void reorder();
    static void setMouseDownCallback(const rt::Ref<OrbObject>& object, const rt::Value& callback);
    static void setMouseUpCallback(const rt::Ref<OrbObject>& object, const rt::Value& callback);
    static void setMouseClickCallback(const rt::Ref<OrbObject>& object, const rt::Value& callback);
    static void setMouseDoubleClickCallback(const rt::Ref<OrbObject>& object, const rt::Value& callback);
    static void setMouseOverCallback(const rt::Ref<OrbObject>& object, const rt::Value& callback);
    static void setMouseOutCallback(const rt::Ref<OrbObject>& object, const rt::Value& callback);
    static void setMouseMoveCallback(const rt::Ref<OrbObject>& object, const rt::Value& callback);
    static void setMouseWheelCallback(const rt::Ref<OrbObject>& object, const rt::Value& callback);
    static void setObjectMouseEnabled(const rt::Ref<OrbObject>& object, bool mouseEnabled);
    static void setObjectMouseChildren(const rt::Ref<OrbObject>& object, bool mouseChildren);
    static void setObjectMouseButtons(const rt::Ref<OrbObject>& object, const rt::Ref<rt::Array>& mouseButtons);
    static bool isObjectMouseEnabled(const rt::Ref<OrbObject>& object);
    static bool isObjectMouseChildren(const rt::Ref<OrbObject>& object);
};
