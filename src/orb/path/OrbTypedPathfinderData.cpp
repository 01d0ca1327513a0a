/*
 * Keeps the record of one grid search and reads a finished path back out of it. The constructor
 * sizes the lists to the grid, gives the start cost 0 and closes it; predecessors are then filled
 * in from outside, and `getPathIndices` follows them back from the end. Closed tiles are held
 * twice, as an ordered list and as flags, and `exclude` changes both together.
 */
#include "orb/path/OrbTypedPathfinderData.h"

#include <algorithm>

#include "orb/OrbG.h"
#include "orb/system/frontEnds/LogFrontEnd.h"
#include "orb/tile/OrbBaseTilemap.h"
#include "runtime/Error.h"
#include "runtime/Numbers.h"

OrbTypedPathfinderData::OrbTypedPathfinderData(OrbBaseTilemap* grid, int32_t start, int32_t end)
    : startIndex(start), endIndex(end), map(grid) {
    // A negative tile total counts as 0; cast to size_t as it is, it would become a huge size.
    const size_t count = static_cast<size_t>(std::max(rt::deref(grid).totalTiles, 0));
    distances.assign(count, -1);
    moves.assign(count, -1);
    closed_.assign(count, false);
    if (start >= 0 && static_cast<size_t>(start) < count) distances[static_cast<size_t>(start)] = 0;
    // The start's predecessor stays -1, which is what ends the walk back in `getPathIndicesTo`. A
    // start off the grid gets no cost and no flag, but still goes on the list.
    exclude(start);
}

rt::Ref<rt::Array> OrbTypedPathfinderData::getPathIndices() { return getPathIndicesTo(endIndex); }

rt::Ref<rt::Array> OrbTypedPathfinderData::getPathIndicesTo(int32_t end) {
    auto path = rt::make<rt::Array>();
    // The start has no predecessor and would fail the next test, so it is answered here, as the
    // same tile twice.
    if (end == startIndex) {
        path->items = {rt::Value(startIndex), rt::Value(end)};
        return path;
    }
    if (moveAt(end) == -1) return nullptr;
    // Predecessors form a tree rooted at the start while step costs are not negative; the walk is
    // bounded all the same, so that a corrupted chain cannot loop.
    std::vector<int32_t> reversed;
    // With start 0, moves[2] = 1 and moves[1] = 0, the walk from 2 collects 2, 1, 0, and the
    // reversed copy is 0, 1, 2.
    for (int32_t t = end; t != -1 && reversed.size() <= moves.size(); t = moveAt(t)) reversed.push_back(t);
    path->items.assign(reversed.rbegin(), reversed.rend());
    // A wrong first tile is only logged; the path is still returned.
    if (path->get(0).toInt() != startIndex)
        rt::deref(OrbG::log).error(rt::Value("getPathIndices ended up somewhere other than the start"));
    return path;
}

int32_t OrbTypedPathfinderData::getTileCollisionsByIndex(int32_t index) const {
    const OrbBaseTilemap& grid = rt::deref(map);
    return grid.getTileCollisions(grid.getTileByIndex(index));
}

// Tiles are numbered row by row: at a width of 10, index 23 has x = 23 mod 10 = 3 and y = 2.3 cut
// to 2.
int32_t OrbTypedPathfinderData::getX(int32_t index) const { return rt::intMod(index, rt::deref(map).widthInTiles); }

int32_t OrbTypedPathfinderData::getY(int32_t index) const {
    return rt::toInt32(static_cast<double>(index) / rt::deref(map).widthInTiles);
}

bool OrbTypedPathfinderData::hasValidStartEnd() const {
    const int32_t total = rt::deref(map).totalTiles;
    return startIndex >= 0 && endIndex >= 0 && startIndex < total && endIndex < total;
}

bool OrbTypedPathfinderData::isExcluded(int32_t index) const {
    if (index >= 0 && static_cast<size_t>(index) < closed_.size()) return closed_[static_cast<size_t>(index)];
    // An index off the grid has no flag, so the list itself is searched.
    return std::find(excluded.begin(), excluded.end(), index) != excluded.end();
}

void OrbTypedPathfinderData::exclude(int32_t index) {
    excluded.push_back(index);
    if (index >= 0 && static_cast<size_t>(index) < closed_.size()) closed_[static_cast<size_t>(index)] = true;
}

void OrbTypedPathfinderData::destroy() {
    map = nullptr;
    distances = {};
    moves = {};
    excluded = {};
    closed_ = {};
}

RT_REFLECT(OrbTypedPathfinderData, "orb.path.OrbTypedPathfinderData", rt::Object) {
    using T = OrbTypedPathfinderData;
    r.construct([](rt::Args a) {
        return rt::make<OrbTypedPathfinderData>(a.object<OrbBaseTilemap>(0), a.integer(1), a.integer(2));
    });
    r.field("startIndex", &T::startIndex);
    r.field("endIndex", &T::endIndex);
    r.field("map", &T::map);
    r.field("distances", &T::distances);
    r.field("moves", &T::moves);
    r.field("excluded", &T::excluded);
    r.field("foundEnd", &T::foundEnd);
    r.method("getPathIndices", &T::getPathIndices);
    r.method("getPathIndicesTo", &T::getPathIndicesTo);
    r.method("getTileCollisionsByIndex", &T::getTileCollisionsByIndex);
    r.method("getX", &T::getX);
    r.method("getY", &T::getY);
    r.method("hasValidStartEnd", &T::hasValidStartEnd);
    r.method("isExcluded", &T::isExcluded);
    r.method("destroy", &T::destroy);
}
