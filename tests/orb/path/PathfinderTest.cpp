/*
 * Searches small text maps for routes and checks every stage from the flood over the tiles to an
 * object walking the result. A search starts at one tile and spreads through the neighbours the
 * pathfinder offers, noting distances and predecessors, and the route is read back from those. The
 * tilemap then turns tile indices into points, puts the exact start and goal at the ends and
 * simplifies the list. Requests through a tilemap share one static diagonal pathfinder whose
 * policy is overwritten by each request, so some checks depend on the order of calls. Raw errors
 * and access by name come last.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../ErrorText.h"
#include "../tile/GridMaps.h"
#include "orb/math/OrbPoint.h"
#include "orb/path/OrbDiagonalPathfinder.h"
#include "orb/path/OrbPathSimplifier.h"
#include "orb/path/OrbTypedPathfinderData.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"
#include "runtime/Function.h"

namespace {

std::vector<int32_t> pathIndices(GridTilemap& grid, int32_t start, int32_t end, int32_t policy) {
    // A refused search returns no data. It becomes an empty list here, so the comparison fails
    // with a message instead of the test reading through null.
    const rt::Ref<OrbTypedPathfinderData> data = grid.computePathData(start, end, policy);
    return data ? ints(data->getPathIndices().get()) : std::vector<int32_t>{};
}

std::vector<std::pair<double, double>> coords(const rt::Array* points) {
    std::vector<std::pair<double, double>> out;
    for (const rt::Value& v : points->items) out.emplace_back(v.as<OrbBasePoint>()->x, v.as<OrbBasePoint>()->y);
    return out;
}

rt::Ref<rt::Array> pointList(std::initializer_list<std::pair<double, double>> xy) {
    auto list = rt::make<rt::Array>();
    for (auto [px, py] : xy) list->items.emplace_back(OrbBasePoint::get(px, py));
    return list;
}

}  // namespace

TEST(Pathfinder, OpenGridNodeOrdersAndCostsPerPolicy) {
    // Tiles are numbered row by row from 0, so tile 4 is the centre and tile 8 the bottom-right
    // corner. A dot is open and # is a wall.
    auto grid = gridFromRows({"...", "...", "..."});
    struct Case {
        int32_t policy;
        std::vector<int32_t> path;
        int32_t cost;
    };
    // Down is tried before right; diagonals cut straight through; policy 3 acts as policy 1.
    const Case cases[] = {{0, {0, 3, 6, 7, 8}, 4}, {1, {0, 4, 8}, 2}, {2, {0, 4, 8}, 4}, {3, {0, 4, 8}, 2}};
    for (const Case& c : cases) {
        EXPECT_EQ(pathIndices(*grid, 0, 8, c.policy), c.path) << "policy " << c.policy;
        EXPECT_EQ(grid->computePathDistance(0, 8, c.policy)->at(8), c.cost) << "policy " << c.policy;
    }
    // With the last argument false the flood does not stop at the goal but fills the whole grid.
    // On this open grid each distance is row plus column.
    EXPECT_EQ(*grid->computePathDistance(0, 8, 0, false), (std::vector<int32_t>{0, 1, 2, 1, 2, 3, 2, 3, 4}));
}

// A small map with walls to walk around, searched from the top-left to the bottom-right:
//   0  1  2  3  4  5
//   6  #  #  9 10 11
//  12 13 14 15  # 17
//  18 19 20 21  # 23
TEST(Pathfinder, SmallMapPathsSimplifiedAndWalked) {
    auto grid = gridFromRows({"......", ".##...", "....#.", "....#."});
    struct IndexCase {
        int32_t policy;
        std::vector<int32_t> path;
        int32_t cost;
    };
    // Up, down, left, right are tried in that order; diagonals only past two offered sides.
    const IndexCase searches[] = {{0, {0, 1, 2, 3, 9, 10, 11, 17, 23}, 8},
                                  {1, {0, 1, 2, 3, 10, 11, 17, 23}, 7},
                                  {2, {0, 1, 2, 3, 10, 11, 17, 23}, 8}};
    for (const IndexCase& c : searches) {
        EXPECT_EQ(pathIndices(*grid, 0, 23, c.policy), c.path) << "policy " << c.policy;
        EXPECT_EQ(grid->computePathDistance(0, 23, c.policy)->at(23), c.cost) << "policy " << c.policy;
    }

    struct Case {
        const char* name;
        int32_t policy;
        rt::Ref<rt::EnumValue> simplify;
        std::vector<std::pair<double, double>> points;
    };
    // Tile centres, with the exact start (2, 3) and goal (90, 60) at the ends.
    const Case cases[] = {
        {"grid, none", 0, OrbPathSimplifier::plain(OrbPathSimplifier::NONE),
         {{2, 3}, {24, 8}, {40, 8}, {56, 8}, {56, 24}, {72, 24}, {88, 24}, {88, 40}, {90, 60}}},
        {"grid, line", 0, nullptr, {{2, 3}, {24, 8}, {56, 8}, {56, 24}, {88, 24}, {88, 40}, {90, 60}}},
        {"grid, ray", 0, OrbPathSimplifier::plain(OrbPathSimplifier::RAY), {{2, 3}, {56, 8}, {88, 40}, {90, 60}}},
        {"diagonal, line", 1, nullptr, {{2, 3}, {24, 8}, {56, 8}, {72, 24}, {88, 24}, {88, 40}, {90, 60}}},
    };
    for (const Case& c : cases) {
        auto path = grid->findPath(OrbBasePoint::get(2, 3), OrbBasePoint::get(90, 60), c.simplify, c.policy);
        ASSERT_TRUE(path) << c.name;
        EXPECT_EQ(coords(path.get()), c.points) << c.name;
    }
    EXPECT_EQ(OrbBaseTilemap::diagonalPathfinder->diagonalPolicy, 1) << "the last request's policy stays";

    // The follower walks each simplified path with its centre and stops on the goal.
    for (const int32_t policy : {0, 1}) {
        // The walker is 4 x 4 and follows with its centre, so the goal is compared with its
        // position plus 2.
        auto walker = rt::make<OrbObject>(0, 0, 4, 4);
        auto path = rt::make<OrbPath>();
        int32_t completions = 0;
        path->onComplete = rt::Value(rt::makeFunction("done", 1, [&](std::span<const rt::Value>) {
            ++completions;
            return rt::Value();
        }));
        walker->set_path(path);
        path->start(grid->findPath(OrbBasePoint::get(2, 3), OrbBasePoint::get(90, 60), nullptr, policy).get(), 200);
        int frames = 0;
        for (; frames < 200 && path->active; ++frames) walker->update(1.0 / 60);
        // The grid route is about 140 px long, or 0.7 s at 200 px/s and some 42 frames. A limit of
        // 60 leaves room for the turns but catches a walker circling a node.
        EXPECT_LT(frames, 60) << "policy " << policy;
        EXPECT_TRUE(path->finished) << "policy " << policy;
        EXPECT_EQ(completions, 1) << "policy " << policy;
        // Both simplified paths have seven points, so the last index is 6.
        EXPECT_EQ(path->nodeIndex, 6) << "policy " << policy;
        EXPECT_DOUBLE_EQ(walker->x + 2, 90) << "policy " << policy;
        EXPECT_DOUBLE_EQ(walker->y + 2, 60) << "policy " << policy;
        EXPECT_EQ(walker->velocity->x, 0) << "policy " << policy;
        EXPECT_EQ(walker->velocity->y, 0) << "policy " << policy;
    }
}

TEST(Pathfinder, RefusedAndUnreachableSearches) {
    auto grid = gridFromRows({"..#.", "..#.", "..#."});
    auto pathfinder = rt::make<OrbDiagonalPathfinder>(2);
    // Start or end outside the grid, or on a wall: refused before any tile is expanded.
    EXPECT_FALSE(grid->computePathData(-1, 0));
    // The map has 3 x 4 = 12 tiles, so 12 is the first index past the end. Tile 2 used below is a
    // wall.
    EXPECT_FALSE(grid->computePathData(0, 12));
    EXPECT_FALSE(grid->computePathData(2, 0));
    EXPECT_FALSE(grid->computePathDistance(2, 0));
    // The far column is walled off: the flood runs out, and no path comes back.
    auto data = grid->computePathData(0, 3, 2);
    // An exhausted search still returns its data, so having data does not mean having a path:
    // foundEnd has to be checked, and -1 marks tiles never reached.
    ASSERT_TRUE(data);
    EXPECT_FALSE(data->foundEnd);
    EXPECT_EQ(data->distances[3], -1);
    EXPECT_FALSE(pathfinder->findPathIndices(grid.get(), 0, 3));
    // Start and goal in one tile: the start never gets a predecessor.
    EXPECT_FALSE(pathfinder->findPathIndices(grid.get(), 4, 4));
    // Both points fall into tile 0, so the point version gives no path either.
    EXPECT_FALSE(grid->findPath(OrbBasePoint::get(1, 1), OrbBasePoint::get(2, 2)));
    // Asked for the start itself, the walk back writes both the target and the start, which gives
    // tile 0 twice.
    EXPECT_EQ(ints(data->getPathIndicesTo(0).get()), (std::vector<int32_t>{0, 0}));
}

TEST(Pathfinder, DiagonalsNeverCutCorners) {
    // The wall right of tile 4 blocks both of its right-hand diagonals.
    auto grid = gridFromRows({"...", ".#.", "...", "..."});
    auto pathfinder = rt::make<OrbDiagonalPathfinder>(1);
    auto data = rt::make<OrbTypedPathfinderData>(grid.get(), 3, 3);
    // Tile 4 is the wall. Tile 3 can go up to 0 and down to 6, but the open tiles 1 and 7 are
    // withheld because the way right is closed.
    EXPECT_EQ(pathfinder->getNeighbors(data.get(), 3), (std::vector<int32_t>{0, 6}));
    // Top-row and right-column tiles offer nothing beyond the grid.
    EXPECT_EQ(pathfinder->getNeighbors(data.get(), 2), (std::vector<int32_t>{5, 1}));
    // Below is 10, left 6 and right 8, and only then come the diagonals 9 and 11. The upper
    // diagonals are missing because tile 4 above is a wall.
    EXPECT_EQ(pathfinder->getNeighbors(data.get(), 7), (std::vector<int32_t>{10, 6, 8, 9, 11}));
    // A closed straight tile withholds the diagonals beside it.
    data->exclude(8);
    // Tile 11 is open itself but needs both 8 and 10, so it disappears together with 8.
    EXPECT_EQ(pathfinder->getNeighbors(data.get(), 7), (std::vector<int32_t>{10, 6, 9}));
    // For a wall tile the third argument does not change the answer.
    EXPECT_EQ(pathfinder->canGo(data.get(), 4, 0), pathfinder->canGo(data.get(), 4, 0x1111));
}

TEST(Pathfinder, TwoAdjacentTilesGiveExactlyTheEnds) {
    auto grid = gridFromRows({".."});
    // Each end lies in its own tile, so both tile centres are replaced and no centre is left in
    // the list.
    auto path = grid->findPath(OrbBasePoint::get(3, 5), OrbBasePoint::get(20, 9));
    ASSERT_TRUE(path);
    EXPECT_EQ(coords(path.get()), (std::vector<std::pair<double, double>>{{3, 5}, {20, 9}}));
    // The search above named no policy, so this is the default. It must be read before the next
    // line, which sets policy 0 on the same shared object.
    EXPECT_EQ(OrbBaseTilemap::diagonalPathfinder->diagonalPolicy, 2);
    EXPECT_EQ(grid->getDiagonalPathfinder(0), OrbBaseTilemap::diagonalPathfinder);
    EXPECT_EQ(OrbBaseTilemap::diagonalPathfinder->diagonalPolicy, 0);
}

TEST(Pathfinder, SimplifierEdgeCases) {
    auto grid = gridFromRows({"...."});
    auto pathfinder = rt::make<OrbDiagonalPathfinder>();
    auto data = rt::make<OrbTypedPathfinderData>(grid.get(), 0, 3);
    struct Case {
        const char* name;
        rt::Ref<rt::Array> points;
        std::vector<std::pair<double, double>> kept;
    };
    // A middle point goes when the directions on both sides of it agree, or when its neighbours
    // share a column, even if it lies off to the side like (16, 8). The turn stays because 8 down
    // over 16 across is followed by 22 down over 4 across.
    const Case cases[] = {
        {"horizontal run", pointList({{8, 8}, {24, 8}, {40, 8}, {56, 8}}), {{8, 8}, {56, 8}}},
        {"diagonal run", pointList({{0, 0}, {16, 16}, {32, 32}, {48, 48}}), {{0, 0}, {48, 48}}},
        {"neighbours share a column", pointList({{0, 0}, {16, 8}, {0, 16}}), {{0, 0}, {0, 16}}},
        {"a turn stays", pointList({{0, 0}, {16, 8}, {20, 30}}), {{0, 0}, {16, 8}, {20, 30}}},
        {"two points", pointList({{0, 0}, {5, 5}}), {{0, 0}, {5, 5}}},
    };
    for (const Case& c : cases) {
        // The list is shortened in place, so the array held by the row is the one compared
        // afterwards.
        pathfinder->simplifyLine(c.points.get());
        EXPECT_EQ(coords(c.points.get()), c.kept) << c.name;
    }
    // NONE hands back the very list; RAY_BOX of 1 x 1 is RAY; CUSTOM replaces the list.
    auto list = pointList({{8, 8}, {24, 8}, {40, 8}});
    EXPECT_EQ(pathfinder->simplifyPath(data.get(), list, OrbPathSimplifier::plain(OrbPathSimplifier::NONE)), list);
    EXPECT_EQ(list->length(), 3);
    pathfinder->simplifyPath(data.get(), list, OrbPathSimplifier::rayBox(1, 1));
    // All three centres lie in one open row, so the ray reaches from the first to the last and the
    // middle point goes.
    EXPECT_EQ(list->length(), 2);
    auto replaced = rt::make<rt::Array>();
    // The callback receives the search data first. Whatever list it returns is handed back as it
    // is, here an empty one.
    auto custom = OrbPathSimplifier::custom(rt::Value(rt::makeFunction("mine", 2, [&](std::span<const rt::Value> a) {
        EXPECT_EQ(a[0].as<OrbTypedPathfinderData>(), data.get());
        return rt::Value(replaced);
    })));
    EXPECT_EQ(pathfinder->simplifyPath(data.get(), list, custom), replaced);
}

TEST(Pathfinder, OpenOperationsAndHooksRaise) {
    auto grid = gridFromRows({"..."});
    // The base class needs a function that creates the search data. One borrowed from a diagonal
    // pathfinder gets the search as far as the neighbour hook, which raises.
    auto base = rt::make<OrbTypedPathfinder>(rt::make<OrbDiagonalPathfinder>()->createData);
    EXPECT_EQ(errorOf([&] { base->findPathIndices(grid.get(), 0, 2); }),
              "OrbTilemapPathPolicy.getNeighbors should not be called, It must be overriden in derived classes");
    // This hook raises before it looks at the data, so null is enough.
    EXPECT_EQ(errorOf([&] { base->getDistance(nullptr, 0, 1); }),
              "OrbTilemapPathPolicy.getDistance should not be called, It must be overriden in derived classes");
    // The bare grid has no point <-> tile conversion.
    auto bare = rt::make<OrbBaseTilemap>();
    EXPECT_EQ(errorOf([&] { bare->findPath(OrbBasePoint::get(), OrbBasePoint::get()); }),
              "getTileIndexByCoords must be implemented");
    // A width of 0 makes the column a remainder by zero.
    auto data = rt::make<OrbTypedPathfinderData>(bare.get(), 0, 0);
    EXPECT_EQ(errorOf([&] { data->getX(3); }), "Mod by 0 Error.");
}

TEST(Pathfinder, ReachableByName) {
    for (const char* name : {"orb.path.OrbTypedPathfinder", "orb.path.OrbTypedPathfinderData",
                             "orb.path.OrbDiagonalPathfinder", "orb.path.OrbPath", "orb.path.OrbPathDrawData"})
        EXPECT_TRUE(rt::ClassInfo::byName(name)) << name;
    const rt::EnumInfo* simplifier = rt::EnumInfo::byName("orb.path.OrbPathSimplifier");
    ASSERT_TRUE(simplifier);
    // This pins the constructor's position in the enum, which changes if another one is declared
    // before it.
    EXPECT_EQ(simplifier->indexOf("RAY_BOX"), 4);
    auto pathfinder = rt::ClassInfo::byName("orb.path.OrbDiagonalPathfinder")->construct(std::vector<rt::Value>{rt::Value(2)});
    EXPECT_EQ(rt::getField(pathfinder, "diagonalPolicy").toInt(), 2);
    auto grid = gridFromRows({"...", "...", "..."});
    // All four arguments are spelled out, with false again asking for the full flood, so the
    // result must match the typed call on the same open grid.
    const rt::Value distances = rt::callMethod(rt::Value(grid), "computePathDistance",
                                               std::vector<rt::Value>{rt::Value(0), rt::Value(8), rt::Value(0),
                                                                      rt::Value(false)});
    EXPECT_EQ(ints(distances.asArray()), (std::vector<int32_t>{0, 1, 2, 1, 2, 3, 2, 3, 4}));
}
