/*
 * Lists the tiles a wave search may step to from a given tile, and prices each step. getNeighbors
 * first asks getInBoundDirections which sides lie inside the grid, then offers the straight tiles
 * through canGo, and last the diagonals that depend on them. getDistance prices a step the search
 * has already been offered, so it tests no walls. Both read diagonalPolicy at each call, so
 * changing it affects the next call.
 */
#include "orb/path/OrbDiagonalPathfinder.h"

#include "orb/path/OrbTypedPathfinderData.h"
#include "orb/tile/OrbBaseTilemap.h"
#include "orb/util/OrbDirectionFlags.h"
#include "runtime/Error.h"
#include "runtime/Function.h"

namespace {

// The factory of the plain search data.
rt::Value plainDataFactory() {
    // Built on the first call and shared by each later pathfinder. The argument order (map, start
    // index, end index) must match the call in makeData.
    static const rt::Value factory(rt::makeFunction("createData", 3, [](std::span<const rt::Value> args) {
        const rt::Args a(args);
        return rt::Value(rt::make<OrbTypedPathfinderData>(a.object<OrbBaseTilemap>(0), a.integer(1), a.integer(2)));
    }));
    return factory;
}

}  // namespace

OrbDiagonalPathfinder::OrbDiagonalPathfinder(int32_t policy)
    : OrbTypedPathfinder(plainDataFactory()), diagonalPolicy(policy) {}

int32_t OrbDiagonalPathfinder::getInBoundDirections(OrbTypedPathfinderData* data, int32_t from) {
    OrbTypedPathfinderData& d = rt::deref(data);
    // Tile numbers run row by row, so the edge tests keep a step from wrapping round: in a grid 3
    // wide, tile 3 starts row 1 and 3 - 1 = 2 is the end of row 0.
    const int32_t x = d.getX(from), y = d.getY(from);
    const OrbBaseTilemap& grid = rt::deref(d.map);
    return OrbDirectionFlags::fromBools(x > 0, x < grid.widthInTiles - 1, y > 0, y < grid.heightInTiles - 1);
}

bool OrbDiagonalPathfinder::canGo(OrbTypedPathfinderData* data, int32_t to, int32_t) {
    return rt::deref(data).getTileCollisionsByIndex(to) == 0;
}

std::vector<int32_t> OrbDiagonalPathfinder::getNeighbors(OrbTypedPathfinderData* data, int32_t from) {
    using Flags = OrbDirectionFlags;
    OrbTypedPathfinderData& d = rt::deref(data);
    const int32_t w = rt::deref(d.map).widthInTiles;
    const int32_t inBound = getInBoundDirections(data, from);
    std::vector<int32_t> neighbors;
    // Offered when the condition holds, the tile is not closed and it can be walked.
    const auto offer = [&](bool condition, int32_t tile, int32_t direction) {
        // The condition is tested first, so a tile number beyond the grid's edge never reaches the
        // lookups after it.
        if (!condition || d.isExcluded(tile) || !canGo(data, tile, direction)) return false;
        neighbors.push_back(tile);
        return true;
    };
    const bool up = offer(inBound & Flags::UP, from - w, Flags::UP);
    const bool down = offer(inBound & Flags::DOWN, from + w, Flags::DOWN);
    const bool left = offer(inBound & Flags::LEFT, from - 1, Flags::LEFT);
    const bool right = offer(inBound & Flags::RIGHT, from + 1, Flags::RIGHT);
    // A straight result is also false when that tile is closed, which withholds its two diagonals
    // as well.
    if (diagonalPolicy != DIAGONAL_NONE) {
        offer(up && left, from - w - 1, Flags::UP | Flags::LEFT);
        offer(up && right, from - w + 1, Flags::UP | Flags::RIGHT);
        offer(down && left, from + w - 1, Flags::DOWN | Flags::LEFT);
        offer(down && right, from + w + 1, Flags::DOWN | Flags::RIGHT);
    }
    return neighbors;
}

int32_t OrbDiagonalPathfinder::getDistance(OrbTypedPathfinderData* data, int32_t from, int32_t to) {
    if (diagonalPolicy == DIAGONAL_NONE) return 1;
    const OrbTypedPathfinderData& d = rt::deref(data);
    // Sharing a column or row means a straight step. From (2, 2) to (3, 3) neither matches, so the
    // step costs 2 with DIAGONAL_DOUBLE, as much as the two straight steps round the corner.
    if (d.getX(from) == d.getX(to) || d.getY(from) == d.getY(to)) return 1;
    return diagonalPolicy == DIAGONAL_DOUBLE ? 2 : 1;
}

RT_REFLECT(OrbDiagonalPathfinder, "orb.path.OrbDiagonalPathfinder", OrbTypedPathfinder) {
    using T = OrbDiagonalPathfinder;
    r.construct([](rt::Args a) { return rt::make<OrbDiagonalPathfinder>(a.integer(0)); });
    r.field("diagonalPolicy", &T::diagonalPolicy);
    r.method("getNeighbors", &T::getNeighbors);
    r.method("getDistance", &T::getDistance);
    r.method("getInBoundDirections", &T::getInBoundDirections);
    r.method("canGo", &T::canGo, {0});
}
