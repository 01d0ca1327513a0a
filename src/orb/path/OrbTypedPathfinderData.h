#pragma once

#include <cstdint>
#include <vector>

#include "runtime/Array.h"
#include "runtime/Reflect.h"

class OrbBaseTilemap;

// The state of one grid search: its start and end tiles, the cost (`distances`) and predecessor
// (`moves`) of every tile, -1 where there is none yet, the tiles closed to expansion in the order
// they were closed, and whether the end got a predecessor. Reads outside the lists give 0.
class OrbTypedPathfinderData : public rt::Object {
    RT_CLASS(OrbTypedPathfinderData);

public:
    OrbTypedPathfinderData(OrbBaseTilemap* map, int32_t startIndex, int32_t endIndex);
    explicit OrbTypedPathfinderData(rt::NoInit) {}

    int32_t startIndex = 0;
    int32_t endIndex = 0;
    rt::Ref<OrbBaseTilemap> map;
    std::vector<int32_t> distances;
    std::vector<int32_t> moves;
    std::vector<int32_t> excluded;
    bool foundEnd = false;

    rt::Ref<rt::Array> getPathIndices();
    // The tiles from the start to `end`, or null when the search never entered it.
    rt::Ref<rt::Array> getPathIndicesTo(int32_t end);
    int32_t getTileCollisionsByIndex(int32_t index) const;
    int32_t getX(int32_t index) const;
    int32_t getY(int32_t index) const;
    bool hasValidStartEnd() const;
    bool isExcluded(int32_t index) const;
    // Closes a tile: appends it to `excluded`.
    void exclude(int32_t index);
    // Drops the grid and the lists; the data is not used again.
    void destroy() override;

    int32_t distanceAt(int32_t index) const { return at(distances, index); }
    int32_t moveAt(int32_t index) const { return at(moves, index); }

private:
    static int32_t at(const std::vector<int32_t>& list, int32_t index) {
        return index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)] : 0;
    }
    // One flag per tile, set for the tiles in `excluded`, so that the test is one read.
    std::vector<bool> closed_;
};
