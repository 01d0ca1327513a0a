#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../ErrorText.h"
#include "GridMaps.h"
#include "orb/OrbCamera.h"
#include "orb/group/OrbGroup.h"
#include "runtime/Error.h"
#include "runtime/Function.h"

namespace {

std::vector<int32_t> collisions(const OrbBaseTilemap& grid) {
    std::vector<int32_t> out;
    for (const auto& tile : grid._tileObjects) out.push_back(tile->allowCollisions);
    return out;
}

// Floor on the left, a 2 x 1 wall at tiles (2, 1) and (3, 1): world box x 32..64, y 16..32.
rt::Ref<GridTilemap> wallGrid() { return gridFromRows({"....", "..##"}); }

}  // namespace

TEST(TilemapCollision, TileProperties) {
    constexpr int32_t ANY = OrbDirectionFlags::ANY, UP = OrbDirectionFlags::UP;
    auto grid = rt::make<GridTilemap>();
    grid->loadMapFromArray({0, 1, 2, 3}, 4, 1, {});
    const rt::Value callback(rt::makeFunction("cb", 2, [](std::span<const rt::Value>) { return rt::Value(true); }));
    struct Case {
        const char* name;
        int32_t tile, range;
        std::vector<int32_t> want;
    };
    // Each case starts from values 1 to 3 colliding on every side.
    const Case cases[] = {
        {"range 0 acts as 1", 2, 0, {0, ANY, UP, ANY}},
        {"a range inside", 1, 3, {0, UP, UP, UP}},
        {"a range past the tiles changes nothing", 2, 3, {0, ANY, ANY, ANY}},
        {"a negative range acts as 1", 0, -4, {UP, ANY, ANY, ANY}},
    };
    for (const Case& c : cases) {
        grid->loadMapFromArray({0, 1, 2, 3}, 4, 1, {});
        grid->setTileProperties(c.tile, UP, callback, {}, c.range);
        EXPECT_EQ(collisions(*grid), c.want) << c.name;
    }
    EXPECT_TRUE(static_cast<GridTile&>(*grid->_tileObjects[0]).callbackFunction.asFunction());
    EXPECT_EQ(grid->getTileCollisions(0), UP);
    EXPECT_EQ(errorOf([&] { grid->getTileCollisions(9); }), "Null Object Reference");

    // No tile objects: nothing to set. Tile objects without the two fields: the write names it.
    auto empty = rt::make<GridTilemap>();
    empty->loadMapFromCSV("", {});
    empty->setTileProperties(0);
    EXPECT_TRUE(empty->_tileObjects.empty());
    grid->_tileObjects = {rt::make<OrbObject>(), rt::make<OrbObject>()};
    EXPECT_EQ(errorOf([&] { grid->setTileProperties(0, UP, {}, {}, 2); }), "Invalid field:callbackFunction");
    EXPECT_EQ(grid->_tileObjects[0]->allowCollisions, UP);
    EXPECT_EQ(grid->_tileObjects[1]->allowCollisions, ANY);
}

TEST(TilemapCollision, InstancesAndPoints) {
    auto grid = gridFromRows({"#...", ".#.."});
    EXPECT_FALSE(grid->getTileInstances(7));
    EXPECT_EQ(ints(grid->getTileInstances(1).get()), (std::vector<int32_t>{0, 5}));
    struct Case {
        double x, y;
        bool wall;
    };
    const Case cases[] = {{4, 4, true}, {20, 4, false}, {20, 20, true}, {-1, 4, false}, {64, 4, false}, {4, 32, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(grid->tileAtPointAllowsCollisions(OrbBasePoint::get(c.x, c.y)), c.wall) << c.x << "," << c.y;
        EXPECT_EQ(grid->overlapsPoint(OrbBasePoint::get(c.x, c.y)), c.wall) << c.x << "," << c.y;
    }
    // In screen space the camera's scroll is taken off the point itself.
    auto camera = rt::make<OrbCamera>(0, 0, 64, 48);
    camera->scroll->set(-16, 0);
    auto point = OrbBasePoint::get(4, 20);
    EXPECT_TRUE(grid->overlapsPoint(point, true, camera));
    EXPECT_EQ(point->x, 20);
}

TEST(TilemapCollision, OverlapsWithObjectsAndGroups) {
    auto grid = wallGrid();
    auto near = rt::make<OrbObject>(40, 20, 10, 10), far = rt::make<OrbObject>(0, 0, 10, 10);
    auto touching = rt::make<OrbObject>(22, 20, 10, 10);  // its right edge meets the wall's left edge
    EXPECT_TRUE(grid->overlaps(near.get()));
    EXPECT_FALSE(grid->overlaps(far.get()));
    EXPECT_FALSE(grid->overlaps(touching.get()));
    // The object asks the grid: the roles swap.
    EXPECT_TRUE(near->overlaps(grid.get()));
    EXPECT_FALSE(far->overlaps(grid.get()));

    auto group = rt::make<OrbGroup>();
    group->add(far.get());
    EXPECT_FALSE(grid->overlaps(group.get()));
    group->add(near.get());
    group->remove(far.get());  // leaves an empty slot before `near`
    EXPECT_TRUE(grid->overlaps(group.get()));
    EXPECT_TRUE(far->overlaps(group.get()) == false);
    auto nested = rt::make<OrbGroup>();
    nested->add(group.get());
    EXPECT_TRUE(grid->overlaps(nested.get()));
    // An empty group never reaches the per-tile test, which the bare grid lacks.
    auto bare = rt::make<OrbBaseTilemap>();
    EXPECT_FALSE(bare->overlaps(rt::make<OrbGroup>().get()));
    EXPECT_EQ(errorOf([&] { bare->overlaps(near.get()); }), "overlapsWithCallback must be implemented");

    // At another position: the grid as if it stood at (x, y), or the object at (x, y).
    EXPECT_TRUE(grid->overlapsAt(-32, 0, touching.get()));
    EXPECT_FALSE(grid->overlapsAt(100, 0, near.get()));
    EXPECT_TRUE(far->overlapsAt(40, 20, grid.get()));
    EXPECT_FALSE(near->overlapsAt(0, 0, grid.get()));
    EXPECT_TRUE(grid->overlapsAt(-32, 0, group.get()) == false);
    EXPECT_TRUE(grid->overlapsAt(8, 0, nested.get()));
}

TEST(TilemapCollision, SeparationAgainstTiles) {
    auto grid = gridFromRows({"....", "####"});
    // An object that fell 5 pixels in its step now sinks 2 pixels into the floor.
    auto faller = rt::make<OrbObject>(20, 5, 8, 8);
    faller->set_y(10);
    faller->velocity->set(0, 300);
    EXPECT_TRUE(OrbObject::separate(faller.get(), grid.get()));
    EXPECT_DOUBLE_EQ(faller->y, 8);
    EXPECT_EQ(faller->velocity->y, 0);
    EXPECT_TRUE(faller->isTouching(OrbDirectionFlags::FLOOR));

    // Touching flags with the grid first: the tile stands first in the callback's pair.
    auto sinker = rt::make<OrbObject>(20, 5, 8, 8);
    sinker->set_y(10);
    EXPECT_TRUE(OrbObject::updateTouchingFlags(grid.get(), sinker.get()));
    EXPECT_TRUE(sinker->isTouching(OrbDirectionFlags::FLOOR));
    EXPECT_DOUBLE_EQ(sinker->y, 10);

    // Clear of the floor: nothing.
    auto flyer = rt::make<OrbObject>(20, 0, 8, 8);
    EXPECT_FALSE(OrbObject::separate(flyer.get(), grid.get()));

    auto bare = rt::make<OrbBaseTilemap>();
    EXPECT_EQ(errorOf([&] { OrbObject::separateX(faller.get(), bare.get()); }),
              "overlapsWithCallback must be implemented");
    EXPECT_EQ(errorOf([&] { OrbObject::updateTouchingFlagsY(bare.get(), faller.get()); }),
              "overlapsWithCallback must be implemented");
    faller->set_immovable(true);
    EXPECT_FALSE(OrbObject::separateY(faller.get(), bare.get())) << "two immovables are never separated";
}

TEST(TilemapCollision, RayEntryAndExit) {
    auto grid = wallGrid();  // 64 x 32: the rectangle tested is 63 x 31
    auto exit = grid->calcRayExit(OrbBasePoint::get(10, 10), OrbBasePoint::get(100, 10));
    ASSERT_TRUE(exit);
    EXPECT_DOUBLE_EQ(exit->x, 63);
    EXPECT_DOUBLE_EQ(exit->y, 10);
    auto entry = grid->calcRayEntry(OrbBasePoint::get(10, 10), OrbBasePoint::get(100, 10));
    ASSERT_TRUE(entry);
    EXPECT_DOUBLE_EQ(entry->x, 10);
    EXPECT_FALSE(grid->calcRayEntry(OrbBasePoint::get(-10, -10), OrbBasePoint::get(-5, 100)));
    // The concrete grid's rays: blocked through the wall, clear above it.
    EXPECT_FALSE(grid->ray(OrbBasePoint::get(8, 24), OrbBasePoint::get(60, 24)));
    EXPECT_TRUE(grid->ray(OrbBasePoint::get(8, 8), OrbBasePoint::get(60, 8)));
    auto bare = rt::make<OrbBaseTilemap>();
    EXPECT_EQ(errorOf([&] { bare->ray(OrbBasePoint::get(), OrbBasePoint::get()); }), "ray must be implemented");
    EXPECT_EQ(errorOf([&] { bare->rayStep(OrbBasePoint::get(), OrbBasePoint::get()); }), "rayStep must be implemented?");
}
