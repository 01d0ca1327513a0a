#pragma once

#include <cstdint>
#include <vector>

#include "orb/path/OrbTypedPathfinder.h"

// The tile grid's pathfinder: straight steps cost 1, and `diagonalPolicy` says whether diagonal
// steps are offered and what they cost (DiagonalPolicy codes). A diagonal never cuts a corner:
// both straight tiles beside it must have been offered.
class OrbDiagonalPathfinder : public OrbTypedPathfinder {
    RT_CLASS(OrbDiagonalPathfinder);

public:
    // DiagonalPolicy codes; any other code acts as DIAGONAL_EQUAL.
    static constexpr int32_t DIAGONAL_NONE = 0;
    static constexpr int32_t DIAGONAL_EQUAL = 1;
    static constexpr int32_t DIAGONAL_DOUBLE = 2;

    explicit OrbDiagonalPathfinder(int32_t diagonalPolicy = DIAGONAL_NONE);
    explicit OrbDiagonalPathfinder(rt::NoInit) : OrbTypedPathfinder(rt::NoInit{}) {}

    int32_t diagonalPolicy = DIAGONAL_NONE;

    // Up, down, left, right, then (with diagonals) up-left, up-right, down-left, down-right.
    std::vector<int32_t> getNeighbors(OrbTypedPathfinderData* data, int32_t from) override;
    int32_t getDistance(OrbTypedPathfinderData* data, int32_t from, int32_t to) override;
    // The sides on which the tile has a neighbour inside the grid (OrbDirectionFlags).
    int32_t getInBoundDirections(OrbTypedPathfinderData* data, int32_t from);
    // Whether the tile can be walked: its collision directions are 0, whatever the direction.
    bool canGo(OrbTypedPathfinderData* data, int32_t to, int32_t direction = 0);
};
