// Tile properties, overlap tests and rays of OrbBaseTilemap. The per-tile test itself is the hook
// `overlapsWithCallback` of a concrete grid.

#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/group/OrbGroup.h"
#include "orb/math/OrbPoint.h"
#include "orb/system/frontEnds/LogFrontEnd.h"
#include "orb/tile/OrbBaseTilemap.h"
#include "orb/util/OrbCollision.h"
#include "runtime/Error.h"

namespace {

// A by-name write that the tile class must support: an unknown field raises.
void writeTileField(OrbObject& tile, const char* name, const rt::Value& value) {
    const rt::Value target(&tile);
    if (!rt::hasField(target, name)) throw rt::Error(rt::Value(std::string("Invalid field:") + name));
    rt::setProperty(target, name, value);
}

// An object or a tile grid: tested tile by tile by the hook.
OrbObject* tileTestable(OrbBasic* target) {
    // Null tells the callers to take another route: a group is walked member by member, and other
    // kinds count as no overlap. The cast also gives null if the type tag and the real class
    // disagree.
    if (target->orbType != OrbBasic::TYPE_OBJECT && target->orbType != OrbBasic::TYPE_TILEMAP) return nullptr;
    return dynamic_cast<OrbObject*>(target);
}

}  // namespace

// Changes the tile values from `tile` to `tile` + `range` - 1: tile 4 with range 3 covers 4, 5 and
// 6 and needs at least 7 tile objects. If the end lies beyond the last tile object, an error is
// logged and no tile is changed, not even those that exist. Call it after a load, since the tile
// objects must be there.
void OrbBaseTilemap::setTileProperties(int32_t tile, int32_t allowCollisions, const rt::Value& callback,
                                       const rt::Value& callbackFilter, int32_t range) {
    if (range <= 0) range = 1;
    // The sum is made in 64 bits so that a large tile and range cannot overflow and slip past the
    // comparison with `count`.
    const int64_t end = int64_t(tile) + range;
    const std::string described = range == 1 ? "tile " + std::to_string(tile)
                                             : "tiles " + std::to_string(tile) + "-" + std::to_string(end - 1);
    const int64_t count = static_cast<int64_t>(_tileObjects.size());
    if (count == 0) {
        rt::deref(OrbG::log).error(rt::Value("Cannot setTileProperties of " + described +
                                             " when tilemap does not contain any tiles. This may be due to an "
                                             "invalid graphic."));
        return;
    }
    if (end > count) {
        rt::deref(OrbG::log).error(rt::Value("Cannot setTileProperties of " + described + " when there are only " +
                                             std::to_string(count) + " tiles."));
        return;
    }
    for (int64_t value = tile; value < end; ++value) {
        // A negative value has no tile object, as reading a list before its start gives null.
        OrbObject& tileObject = rt::deref(value >= 0 ? _tileObjects[static_cast<size_t>(value)].get() : nullptr);
        tileObject.set_allowCollisions(allowCollisions);
        // Tiles are held as plain OrbObject here, so these two fields are reached by name on the
        // concrete tile class.
        writeTileField(tileObject, "callbackFunction", callback);
        writeTileField(tileObject, "filter", callbackFilter);
    }
}

int32_t OrbBaseTilemap::getTileCollisions(int32_t tile) const {
    // A value without a tile object is passed on as null instead of being read outside the vector.
    const bool known = tile >= 0 && static_cast<size_t>(tile) < _tileObjects.size();
    return rt::deref(known ? _tileObjects[static_cast<size_t>(tile)].get() : nullptr).allowCollisions;
}

// The indices come out in ascending order. The list is made at the first match, so callers must
// test for null and not for an empty list.
rt::Ref<rt::Array> OrbBaseTilemap::getTileInstances(int32_t tile) const {
    rt::Ref<rt::Array> instances;
    const int64_t count = int64_t(widthInTiles) * heightInTiles;
    for (int64_t i = 0; i < count; ++i) {
        if (tileAt(static_cast<int32_t>(i)) != tile) continue;
        if (!instances) instances = rt::make<rt::Array>();
        instances->items.emplace_back(static_cast<int32_t>(i));
    }
    return instances;
}

bool OrbBaseTilemap::tileAtPointAllowsCollisions(rt::Ref<OrbBasePoint> point) {
    const int32_t index = getTileIndexByCoords(point);
    // Without this test a point outside the grid would read as value 0 and be answered with the
    // collision flags of tile 0.
    if (index < 0 || index >= dataLength()) return false;
    return getTileCollisions(tileAt(index)) > 0;
}

// Groups are resolved first and their members go through `tilemapOverlapsCallback`, which comes
// back here for a nested group, so groups of any depth are walked. The screen-space flag and
// camera are only handed along; the tile test itself does not receive them.
bool OrbBaseTilemap::overlaps(OrbBasic* objectOrGroup, bool inScreenSpace, rt::Ref<OrbCamera> camera) {
    if (OrbGroup* group = OrbGroup::resolveGroup(objectOrGroup))
        return group->anyMember([&](OrbBasic* member) {
            return tilemapOverlapsCallback(member, 0, 0, inScreenSpace, camera);
        });
    if (OrbObject* object = tileTestable(&rt::deref(objectOrGroup))) return overlapsWithCallback(object, {}, false, nullptr);
    return false;
}

bool OrbBaseTilemap::overlapsAt(double atX, double atY, OrbBasic* objectOrGroup, bool inScreenSpace,
                                rt::Ref<OrbCamera> camera) {
    if (OrbGroup* group = OrbGroup::resolveGroup(objectOrGroup))
        return group->anyMember([&](OrbBasic* member) {
            return tilemapOverlapsAtCallback(member, atX, atY, inScreenSpace, camera);
        });
    if (OrbObject* object = tileTestable(&rt::deref(objectOrGroup))) {
        // `_point` is a shared scratch point that carries the assumed grid position to the hook.
        // It is filled right before the call, and its content holds only until the next test that
        // writes it.
        rt::deref(_point).set(atX, atY);
        return overlapsWithCallback(object, {}, false, _point);
    }
    return false;
}

// Tests one group member. The two coordinates are ignored, since the grid is tested where it
// stands. A member that is neither testable nor a group ends in `overlaps` with false, so the two
// methods cannot call each other forever.
bool OrbBaseTilemap::tilemapOverlapsCallback(OrbBasic* objectOrGroup, double, double, bool inScreenSpace,
                                             rt::Ref<OrbCamera> camera) {
    if (OrbObject* object = tileTestable(&rt::deref(objectOrGroup))) return overlapsWithCallback(object, {}, false, nullptr);
    return overlaps(objectOrGroup, inScreenSpace, camera);
}

bool OrbBaseTilemap::tilemapOverlapsAtCallback(OrbBasic* objectOrGroup, double atX, double atY, bool inScreenSpace,
                                               rt::Ref<OrbCamera> camera) {
    if (OrbObject* object = tileTestable(&rt::deref(objectOrGroup))) {
        // Set again for each member, so a value left in `_point` by an earlier member's test does
        // not matter.
        rt::deref(_point).set(atX, atY);
        return overlapsWithCallback(object, {}, false, _point);
    }
    return overlapsAt(atX, atY, objectOrGroup, inScreenSpace, camera);
}

// Outside screen space the point goes to the tile lookup unchanged and the camera is not used.
bool OrbBaseTilemap::overlapsPoint(rt::Ref<OrbBasePoint> point, bool inScreenSpace, rt::Ref<OrbCamera> camera) {
    if (inScreenSpace) {
        if (!camera) camera = OrbG::camera;
        OrbPoint::subtractPoint(point, rt::deref(camera).scroll);
        rt::deref(point).putWeak();
    }
    return tileAtPointAllowsCollisions(point);
}

rt::Ref<OrbBasePoint> OrbBaseTilemap::calcRayEntry(rt::Ref<OrbBasePoint> start, rt::Ref<OrbBasePoint> end,
                                                   rt::Ref<OrbBasePoint> result) {
    rt::Ref<OrbRect> bounds = getBounds();
    // With bounds from 0 and a width of 160, the far edge moves from 160 to 159. A hit there still
    // falls in the last column of 16-pixel tiles, where 160 would already belong to a column
    // outside the grid.
    bounds->width -= 1;
    bounds->height -= 1;
    rt::Ref<OrbBasePoint> entry = OrbCollision::calcRectEntry(bounds, start, end, std::move(result));
    // Returns the rectangle to its pool, so it must not be read after this; the entry point is
    // worked out before.
    bounds->put();
    return entry;
}

rt::Ref<OrbBasePoint> OrbBaseTilemap::calcRayExit(rt::Ref<OrbBasePoint> start, rt::Ref<OrbBasePoint> end,
                                                  rt::Ref<OrbBasePoint> result) {
    // The exit is the entry of the same segment walked backwards, so both share the one-pixel
    // inset and the null for a miss.
    return calcRayEntry(std::move(end), std::move(start), std::move(result));
}
