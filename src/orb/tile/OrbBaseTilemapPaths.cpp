// Path requests of OrbBaseTilemap: searches through the shared diagonal pathfinder, whose policy
// each request sets (and leaves set), or through a pathfinder of the caller's.

#include "orb/path/OrbDiagonalPathfinder.h"
#include "orb/path/OrbTypedPathfinderData.h"
#include "orb/tile/OrbBaseTilemap.h"
#include "runtime/Error.h"

rt::Ref<rt::Array> OrbBaseTilemap::findPath(rt::Ref<OrbBasePoint> start, rt::Ref<OrbBasePoint> end,
                                            rt::Ref<rt::EnumValue> simplify, int32_t diagonalPolicy) {
    return getDiagonalPathfinder(diagonalPolicy)->findPath(this, std::move(start), std::move(end), std::move(simplify));
}

// The caller's pathfinder searches with the policy it already has: this request takes none, and
// the shared pathfinder and its policy stay as they are.
rt::Ref<rt::Array> OrbBaseTilemap::findPathCustom(OrbTypedPathfinder* pathfinder, rt::Ref<OrbBasePoint> start,
                                                  rt::Ref<OrbBasePoint> end, rt::Ref<rt::EnumValue> simplify) {
    return rt::deref(pathfinder).findPath(this, std::move(start), std::move(end), std::move(simplify));
}

// Hands out the shared object itself, so the next call with another policy also changes it for
// anyone still holding an earlier result. Set the policy and search in one go, as findPath() and
// computePathData() do.
rt::Ref<OrbDiagonalPathfinder> OrbBaseTilemap::getDiagonalPathfinder(int32_t diagonalPolicy) {
    rt::deref(diagonalPathfinder).diagonalPolicy = diagonalPolicy;
    return diagonalPathfinder;
}

// The result can be null, which computePathDistance() tests for before reading it.
rt::Ref<OrbTypedPathfinderData> OrbBaseTilemap::computePathData(int32_t startIndex, int32_t endIndex,
                                                                int32_t diagonalPolicy, bool stopOnEnd) {
    const rt::Ref<OrbDiagonalPathfinder> pathfinder = getDiagonalPathfinder(diagonalPolicy);
    return pathfinder->computePathData(this, startIndex, endIndex, stopOnEnd);
}

// Runs the same search as computePathData() but keeps only its distances. No data comes back as
// nullopt, which a caller can tell apart from an empty list.
std::optional<std::vector<int32_t>> OrbBaseTilemap::computePathDistance(int32_t startIndex, int32_t endIndex,
                                                                        int32_t diagonalPolicy, bool stopOnEnd) {
    const rt::Ref<OrbTypedPathfinderData> data = computePathData(startIndex, endIndex, diagonalPolicy, stopOnEnd);
    if (!data) return std::nullopt;
    return data->distances;
}
