#pragma once

#include <cstdint>
#include <string>

#include "orb/OrbCamera.h"
#include "orb/math/OrbBasePoint.h"
#include "runtime/Reflect.h"

class OrbBasic;

// Anything that points at the game screen: the mouse and every touch point. Its one primary
// value is the global screen position (game pixels from the game area's top-left corner,
// before any camera); the screen, world and in-view positions for any camera derive from it.
// `x`, `y`, `screenX` and `screenY` cache the main camera's world and screen positions,
// truncated, until the next `updatePositions`.
//
// Queries take a camera (null: `OrbG.camera`) and a point to write (null: a pooled point the
// caller gives back); they write x before y through the point's setters and return the point.
class OrbPointer : public rt::Object {
    RT_CLASS(OrbPointer);

public:
    int32_t x = 0;
    int32_t y = 0;
    int32_t screenX = 0;
    int32_t screenY = 0;
    int32_t _globalScreenX = 0;
    int32_t _globalScreenY = 0;

    // Scratch of updatePositions, getWorldPosition and overlaps, shared by every pointer.
    static rt::Ref<OrbBasePoint> _cachedPoint;

    rt::Ref<OrbBasePoint> getPosition(rt::Ref<OrbBasePoint> point = nullptr) const;
    rt::Ref<OrbBasePoint> getScreenPosition(rt::Ref<OrbCamera> camera = nullptr,
                                            rt::Ref<OrbBasePoint> point = nullptr) const;
    rt::Ref<OrbBasePoint> getWorldPosition(rt::Ref<OrbCamera> camera = nullptr,
                                           rt::Ref<OrbBasePoint> point = nullptr) const;
    rt::Ref<OrbBasePoint> getPositionInCameraView(rt::Ref<OrbCamera> camera = nullptr,
                                                  rt::Ref<OrbBasePoint> point = nullptr) const;
    // Over the object's box (in the camera's screen space), or over any existing member of the
    // group, searched to any depth. Null, or something that is neither, raises the
    // null-reference error.
    bool overlaps(OrbBasic* objectOrGroup, rt::Ref<OrbCamera> camera = nullptr) const;
    // x and y in window pixels from the game object's top-left corner; divided by the scale
    // mode's scale and truncated, then the cached positions are refreshed.
    void setGlobalScreenPositionUnsafe(double x, double y);
    // Refreshes screenX, screenY, x and y through OrbG.camera.
    void updatePositions();
    // "(x: 10 | y: 20)"
    std::string toString() const;

private:
    // Screen position in the camera, written into the point (not through the pool).
    void screenPosition(const OrbCamera& camera, OrbBasePoint& into) const;
    void worldPosition(const OrbCamera& camera, OrbBasePoint& into) const;
};
