/*
 * Searches a tilemap in waves from a start tile and turns the result into tile indices or world
 * points. makeData builds the search data through the createData function, compute fills its
 * distances and predecessors, and the path is then read back from the end tile. The rules of
 * movement come from derived classes through getNeighbors and getDistance, while this class keeps
 * the order of the search. All state of a search lives in its data object, so findPath and
 * findPathIndices destroy it only after the last step that reads it.
 */
#include "orb/path/OrbTypedPathfinder.h"

#include "orb/math/OrbPoint.h"
#include "orb/path/OrbPathSimplifier.h"
#include "orb/path/OrbTypedPathfinderData.h"
#include "orb/tile/OrbBaseTilemap.h"
#include "runtime/Error.h"
#include "runtime/Function.h"

OrbTypedPathfinder::OrbTypedPathfinder(rt::Value makeData) : createData(std::move(makeData)) {}

// A factory that returns null or something other than search data raises an error here, before the
// search starts.
rt::Ref<OrbTypedPathfinderData> OrbTypedPathfinder::makeData(OrbBaseTilemap* map, int32_t startIndex,
                                                             int32_t endIndex) {
    const rt::Value made = rt::callValue(createData, rt::Value(map), rt::Value(startIndex), rt::Value(endIndex));
    return rt::Ref<OrbTypedPathfinderData>(&rt::deref(made.as<OrbTypedPathfinderData>()));
}

// Returns null when no path exists; otherwise the points run from start to goal.
rt::Ref<rt::Array> OrbTypedPathfinder::findPath(OrbBaseTilemap* map, rt::Ref<OrbBasePoint> start,
                                                rt::Ref<OrbBasePoint> goal, rt::Ref<rt::EnumValue> simplify) {
    OrbBaseTilemap& grid = rt::deref(map);
    const int32_t startIndex = grid.getTileIndexByCoords(start);
    const int32_t endIndex = grid.getTileIndexByCoords(goal);
    const rt::Ref<OrbTypedPathfinderData> data = makeData(map, startIndex, endIndex);
    const rt::Ref<rt::Array> indices = findPathIndicesHelper(data.get());
    if (!indices) return nullptr;

    rt::Ref<rt::Array> points = getPathPointsFromIndices(data.get(), indices.get());
    // The path begins and ends exactly at the requested positions, not at tile centres.
    OrbPoint::copyFrom(points->get(0).as<OrbBasePoint>(), start);
    OrbPoint::copyFrom(points->get(points->length() - 1).as<OrbBasePoint>(), goal);
    // Simplified after the ends were moved, so the reduction works on the real start and goal.
    // Leaving `simplify` null means LINE.
    points = simplifyPath(data.get(), points, simplify ? simplify : OrbPathSimplifier::plain(OrbPathSimplifier::LINE));
    data->destroy();
    return points;
}

rt::Ref<rt::Array> OrbTypedPathfinder::findPathIndices(OrbBaseTilemap* map, int32_t startIndex, int32_t endIndex) {
    const rt::Ref<OrbTypedPathfinderData> data = makeData(map, startIndex, endIndex);
    rt::Ref<rt::Array> indices = findPathIndicesHelper(data.get());
    data->destroy();
    return indices;
}

// Stops at the first wave that reaches the end; foundEnd in the data carries the outcome, so the
// return value of compute is not needed.
rt::Ref<rt::Array> OrbTypedPathfinder::findPathIndicesHelper(OrbTypedPathfinderData* data) {
    compute(data, true);
    OrbTypedPathfinderData& d = rt::deref(data);
    if (!d.foundEnd) return nullptr;
    return d.getPathIndicesTo(d.endIndex);
}

// Hands the filled data to the caller undestroyed, or null when the start or end is unusable. With
// stopOnEnd false the search goes on past the end tile, giving distances for the other reachable
// tiles too.
rt::Ref<OrbTypedPathfinderData> OrbTypedPathfinder::computePathData(OrbBaseTilemap* map, int32_t startIndex,
                                                                    int32_t endIndex, bool stopOnEnd) {
    const rt::Ref<OrbTypedPathfinderData> data = makeData(map, startIndex, endIndex);
    return compute(data.get(), stopOnEnd);
}

rt::Ref<OrbTypedPathfinderData> OrbTypedPathfinder::compute(OrbTypedPathfinderData* data, bool stopOnEnd) {
    // Also raises an error on null data, so the pointer can be dereferenced below.
    if (!hasValidInitialData(data)) return nullptr;
    OrbTypedPathfinderData& d = *data;
    std::vector<int32_t> current{d.startIndex};
    std::vector<int32_t> next;
    while (!current.empty()) {
        next.clear();
        for (const int32_t tile : current) {
            const std::vector<int32_t> neighbors = getNeighbors(data, tile);
            const int32_t tileDistance = d.distanceAt(tile);
            for (const int32_t neighbor : neighbors) {
                const int32_t known = d.distanceAt(neighbor);
                // A distance of -1 marks a tile not reached yet. One already as near as the
                // current tile cannot gain from a step of positive cost.
                if (known != -1 && known <= tileDistance) continue;
                // A wave can hold tiles at different distances when steps cost 1 or 2. If a
                // neighbour is first reached from a tile at 2 it gets 3; a tile at 1 later in the
                // same wave lowers it to 2 and becomes its predecessor.
                const int32_t distance = tileDistance + getDistance(data, tile, neighbor);
                // Ties keep the first predecessor; a tile lowered twice in a wave is listed twice.
                if (known == -1 || distance < known) {
                    // Only a negative step cost reaches here with a tile outside the grid.
                    if (neighbor < 0 || static_cast<size_t>(neighbor) >= d.distances.size()) continue;
                    d.distances[static_cast<size_t>(neighbor)] = distance;
                    d.moves[static_cast<size_t>(neighbor)] = tile;
                    next.push_back(neighbor);
                }
            }
        }
        // Tiles of a wave close only after the whole wave was expanded.
        for (const int32_t tile : next)
            if (isTileSolved(data, tile)) d.exclude(tile);
        // Checked once per wave, not per tile, so the end tile can still be lowered by the rest of
        // the wave that reached it.
        d.foundEnd = isComplete(data);
        if (stopOnEnd && d.foundEnd) break;
        current.swap(next);
    }
    return rt::Ref<OrbTypedPathfinderData>(data);
}

// Keeps the order of the indices, one point for each, so that findPath can overwrite the first and
// last with the exact positions.
rt::Ref<rt::Array> OrbTypedPathfinder::getPathPointsFromIndices(OrbTypedPathfinderData* data, rt::Array* indices) {
    OrbBaseTilemap& grid = rt::deref(rt::deref(data).map);
    auto points = rt::make<rt::Array>();
    points->items.reserve(static_cast<size_t>(rt::deref(indices).length()));
    for (const rt::Value& index : indices->items) points->items.emplace_back(grid.getTileCoordsByIndex(index.toInt(), true));
    return points;
}

bool OrbTypedPathfinder::hasValidInitialData(OrbTypedPathfinderData* data) {
    const OrbTypedPathfinderData& d = rt::deref(data);
    // The range check comes first, so the collision lookups run only with valid indices.
    return d.hasValidStartEnd() && d.getTileCollisionsByIndex(d.startIndex) == 0 &&
           d.getTileCollisionsByIndex(d.endIndex) == 0;
}

bool OrbTypedPathfinder::isComplete(OrbTypedPathfinderData* data) {
    const OrbTypedPathfinderData& d = rt::deref(data);
    // The end tile gets a predecessor only when some wave reaches it; -1 means none so far.
    return d.moveAt(d.endIndex) != -1;
}

// Each tile reached closes after its wave. A tile for which this gave false would stay open, and a
// later wave could still shorten its distance.
bool OrbTypedPathfinder::isTileSolved(OrbTypedPathfinderData*, int32_t) { return true; }

// Has a body that raises because this class can itself be created by name; a search needs a
// derived class that supplies the neighbours.
std::vector<int32_t> OrbTypedPathfinder::getNeighbors(OrbTypedPathfinderData*, int32_t) {
    throw rt::Error(rt::Value(
        "OrbTilemapPathPolicy.getNeighbors should not be called, It must be overriden in derived classes"));
}

int32_t OrbTypedPathfinder::getDistance(OrbTypedPathfinderData*, int32_t, int32_t) {
    throw rt::Error(rt::Value(
        "OrbTilemapPathPolicy.getDistance should not be called, It must be overriden in derived classes"));
}

RT_REFLECT(OrbTypedPathfinder, "orb.path.OrbTypedPathfinder", rt::Object) {
    using T = OrbTypedPathfinder;
    const rt::Value none;
    r.construct([](rt::Args a) { return rt::make<OrbTypedPathfinder>(a.value(0)); });
    r.functionField("createData", &T::createData);
    // The null default for `simplify` is turned into LINE inside findPath.
    r.method("findPath", &T::findPath, {none});
    r.method("findPathIndices", &T::findPathIndices);
    r.method("findPathIndicesHelper", &T::findPathIndicesHelper);
    r.method("computePathData", &T::computePathData, {true});
    r.method("compute", &T::compute, {true});
    r.method("getPathPointsFromIndices", &T::getPathPointsFromIndices);
    r.method("hasValidInitialData", &T::hasValidInitialData);
    r.method("isComplete", &T::isComplete);
    r.method("isTileSolved", &T::isTileSolved);
    r.method("getNeighbors", &T::getNeighbors);
    r.method("getDistance", &T::getDistance);
    r.method("simplifyPath", &T::simplifyPath);
    r.method("simplifyLine", &T::simplifyLine);
    r.method("simplifyRay", &T::simplifyRay);
    r.method("simplifyRayStep", &T::simplifyRayStep);
    r.method("simplifyRayBox", &T::simplifyRayBox);
}
