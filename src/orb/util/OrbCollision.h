#pragma once

#include <cstdint>

#include "orb/group/OrbTypedGroup.h"
#include "orb/math/OrbPoint.h"
#include "orb/math/OrbRect.h"
#include "orb/tile/OrbTileblock.h"
#include "runtime/Reflect.h"

class OrbCamera;
class OrbSprite;

// Pixel-level overlap of sprites, solid walls around a camera, and where a line segment enters
// or leaves a rectangle. pixelPerfectCheck keeps its rectangles, matrices and byte buffers in
// static scratch objects, so it is not re-entrant; main thread only.
class OrbCollision : public rt::Object {
    RT_CLASS(OrbCollision);

public:
    // True when some pixel of the overlap of the two sprites' screen boxes (on `camera`, default
    // the game's camera) has an alpha of at least `alphaTolerance` in both sprites. Rotated or
    // scaled sprites are first drawn as shown into scratch bitmaps from OrbBitmapDataPool.
    static bool pixelPerfectCheck(const rt::Ref<OrbSprite>& contact, const rt::Ref<OrbSprite>& target,
                                  int32_t alphaTolerance = 1, rt::Ref<OrbCamera> camera = nullptr);
    // True when the target's pixel under the world point has an alpha (times the sprite's alpha)
    // of at least `alphaTolerance`.
    static bool pixelPerfectPointCheck(int32_t pointX, int32_t pointY, const rt::Ref<OrbSprite>& target,
                                       int32_t alphaTolerance = 1);
    // Four solid blocks (left, right, top, bottom) `thickness` thick just outside the camera's
    // area, or just inside it; optionally sets OrbG.worldBounds to the area they enclose.
    static rt::Ref<OrbTypedGroup<OrbTileblock>> createCameraWall(const rt::Ref<OrbCamera>& camera,
                                                                 bool placeOutside, int32_t thickness,
                                                                 bool adjustWorldBounds = false);
    // Where the segment from start to end enters the rectangle (start itself when inside), in
    // `result` or a new pooled point; null when it misses. Releases weak arguments.
    static OrbPoint::Ref calcRectEntry(const rt::Ref<OrbRect>& rect, const OrbPoint::Ref& start,
                                       const OrbPoint::Ref& end, OrbPoint::Ref result = nullptr);
    // Where the segment leaves the rectangle: the entry of the reversed segment.
    static OrbPoint::Ref calcRectExit(const rt::Ref<OrbRect>& rect, const OrbPoint::Ref& start,
                                      const OrbPoint::Ref& end, OrbPoint::Ref result = nullptr);
};
