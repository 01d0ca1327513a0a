#pragma once

#include <cstdint>
#include <vector>

#include "orb/math/OrbBasePoint.h"
#include "runtime/Array.h"
#include "runtime/Enum.h"
#include "runtime/Reflect.h"

class OrbBaseTilemap;
class OrbTypedPathfinderData;

// Grid path search: a breadth-first flood in waves from the start tile, step costs choosing each
// tile's predecessor, no priority queue and no estimate of the remaining distance. A subclass
// says which tiles neighbour a tile (`getNeighbors`) and what a step costs (`getDistance`). The
// pathfinder keeps no per-search state: each search works on its own data object, made by
// `createData` (a function of grid, start index and end index, replaceable by name).
class OrbTypedPathfinder : public rt::Object {
    RT_CLASS(OrbTypedPathfinder);

public:
    explicit OrbTypedPathfinder(rt::Value createData);
    explicit OrbTypedPathfinder(rt::NoInit) {}

    rt::Value createData;

    // The points from start to goal (tile centres, the two ends exact), simplified; null when
    // there is no path. Null simplifier: LINE.
    rt::Ref<rt::Array> findPath(OrbBaseTilemap* map, rt::Ref<OrbBasePoint> start, rt::Ref<OrbBasePoint> goal,
                                rt::Ref<rt::EnumValue> simplify = nullptr);
    rt::Ref<rt::Array> findPathIndices(OrbBaseTilemap* map, int32_t startIndex, int32_t endIndex);
    rt::Ref<rt::Array> findPathIndicesHelper(OrbTypedPathfinderData* data);
    // The filled data (the caller owns it), or null when the search was refused.
    rt::Ref<OrbTypedPathfinderData> computePathData(OrbBaseTilemap* map, int32_t startIndex, int32_t endIndex,
                                                    bool stopOnEnd = true);
    rt::Ref<OrbTypedPathfinderData> compute(OrbTypedPathfinderData* data, bool stopOnEnd = true);
    rt::Ref<rt::Array> getPathPointsFromIndices(OrbTypedPathfinderData* data, rt::Array* indices);
    bool hasValidInitialData(OrbTypedPathfinderData* data);
    bool isComplete(OrbTypedPathfinderData* data);
    bool isTileSolved(OrbTypedPathfinderData* data, int32_t index);

    // The tiles the search may enter from `from`, in the order they are tried.
    virtual std::vector<int32_t> getNeighbors(OrbTypedPathfinderData* data, int32_t from);
    // The cost of one step between neighbouring tiles.
    virtual int32_t getDistance(OrbTypedPathfinderData* data, int32_t from, int32_t to);

    // Reducing a found path (OrbTypedPathfinderSimplify.cpp). All but CUSTOM change the list in
    // place; dropped points are only taken out of it. The ends are never dropped.
    rt::Ref<rt::Array> simplifyPath(OrbTypedPathfinderData* data, rt::Ref<rt::Array> points,
                                    rt::Ref<rt::EnumValue> simplify);
    // Drops points on a straight run, judged by slopes taken as x over y.
    void simplifyLine(rt::Array* points);
    // Greedy line of sight: drops each point whose neighbours see each other by the grid's ray.
    void simplifyRay(OrbTypedPathfinderData* data, rt::Array* points);
    void simplifyRayStep(OrbTypedPathfinderData* data, rt::Array* points, double resolution);
    // As simplifyRay, with four rays between the corners of boxes of that size around the points.
    void simplifyRayBox(OrbTypedPathfinderData* data, rt::Array* points, double width, double height);

protected:
    rt::Ref<OrbTypedPathfinderData> makeData(OrbBaseTilemap* map, int32_t startIndex, int32_t endIndex);
};
