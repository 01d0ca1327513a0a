/*
 * Loads tiny maps and compares the stored tile values with those worked out by hand, first for
 * shaping walls by their neighbours, then for remapping and random replacement. Shaping turns the
 * walled neighbours into a mask and the mask into a tile value, with cells beyond the border
 * counting as walled. Custom mappings must be set before the load, because the load applies them.
 * No tile sheet is involved, so the results depend on the values alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../ErrorText.h"
#include "GridMaps.h"
#include "runtime/Error.h"
#include "runtime/Function.h"

namespace {

std::vector<int32_t> autoTiled(const std::vector<int32_t>& values, int32_t width, OrbTilemapAutoTiling mode) {
    auto grid = rt::make<GridTilemap>();
    // The height comes from the division, so the width must be above 0 and divide the number of
    // values.
    grid->loadMapFromArray(values, width, int32_t(values.size()) / width, {}, 0, 0, mode);
    return ints(grid->_data.get());
}

rt::Ref<rt::Array> list(std::initializer_list<rt::Value> values) {
    auto a = rt::make<rt::Array>();
    a->items = values;
    return a;
}

}  // namespace

TEST(TilemapAutoTile, ShapesPerMode) {
    using M = OrbTilemapAutoTiling;
    struct Case {
        const char* name;
        std::vector<int32_t> map;
        int32_t width;
        M mode;
        std::vector<int32_t> want;
    };
    const std::vector<int32_t> walled(9, 1), centre{0, 0, 0, 0, 1, 0, 0, 0, 0}, plus{0, 1, 0, 1, 1, 1, 0, 1, 0};
    // In FULL mode the neighbours weigh 1 to 128 clockwise from above, and a diagonal counts only
    // when both sides next to it are walled. The top middle tile here is open on its left, so both
    // left diagonals drop out and 1 + 2 + 4 + 8 + 16 = 31 remains.
    const std::vector<int32_t> openTopLeft{0, 1, 1, 1, 1, 1, 1, 1, 1};
    // In AUTO mode a wall becomes 1 plus its walled sides: above 1, below 4, left and right
    // together 10. A single wall has the border on all four sides and gets 16; the plus's left arm
    // has the border and the centre beside it and gets 11.
    const Case cases[] = {
        {"single wall, auto", {1}, 1, M::AUTO, {16}},
        {"single wall, full", {1}, 1, M::FULL, {47}},
        {"walled 3x3, auto", walled, 3, M::AUTO, std::vector<int32_t>(9, 16)},
        {"walled 3x3, full", walled, 3, M::FULL, std::vector<int32_t>(9, 47)},
        {"lone centre, auto", centre, 3, M::AUTO, {0, 0, 0, 0, 1, 0, 0, 0, 0}},
        {"lone centre, full", centre, 3, M::FULL, {0, 0, 0, 0, 1, 0, 0, 0, 0}},
        // The top arm is walled above (border) and below: 1 + 4, plus 1. The centre is walled on
        // four sides with every diagonal open; under ALT the last one tested (bottom-right) wins.
        {"plus, auto", plus, 3, M::AUTO, {0, 6, 0, 11, 16, 11, 0, 6, 0}},
        {"plus, alt", plus, 3, M::ALT, {0, 6, 0, 11, 9, 11, 0, 6, 0}},
        // Masks 31, 124 and 127 are the 13th, 32nd and 34th valid masks.
        {"open top-left, full", openTopLeft, 3, M::FULL, {0, 13, 47, 32, 34, 47, 47, 47, 47}},
        {"off keeps values", {3, 0, 7}, 3, M::OFF, {3, 0, 7}},
    };
    for (const Case& c : cases) EXPECT_EQ(autoTiled(c.map, c.width, c.mode), c.want) << c.name;
}

TEST(TilemapAutoTile, FullLookupTable) {
    const auto& table = OrbBaseTilemap::offsetAutoTile;
    ASSERT_EQ(table.size(), 256u);
    // An entry is what FULL mode takes off mask + 1, the number of invalid masks below that mask:
    // 31 + 1 - 19 = 13 and 255 + 1 - 209 = 47. Mask 2 is an invalid one.
    const std::pair<int32_t, int32_t> entries[] = {{0, 0}, {1, 0}, {4, 2}, {31, 19}, {127, 94}, {193, 159}, {255, 209}, {2, 0}};
    for (auto [mask, value] : entries) EXPECT_EQ(table[size_t(mask)], value) << "mask " << mask;
    // Masks 0 and 1 (tile values 1 and 2) hold 0 like the 209 invalid ones.
    int32_t nonZero = 0;
    for (int32_t mask = 0; mask < 256; ++mask) nonZero += table[size_t(mask)] != 0;
    // 256 masks less 209 invalid ones leave 47, and two of those hold 0.
    EXPECT_EQ(nonZero, 45);
}

TEST(TilemapAutoTile, WritingATileReshapesItsNeighbours) {
    auto grid = rt::make<GridTilemap>();
    grid->loadMapFromArray(std::vector<int32_t>(9, 0), 3, 3, {}, 0, 0, OrbTilemapAutoTiling::AUTO);
    EXPECT_TRUE(grid->setTileByIndex(4, 1));
    EXPECT_EQ(grid->getTileByIndex(4), 1);
    // One write updates the whole 3 x 3 block around the tile, empty cells included.
    EXPECT_EQ(grid->updatedTiles.size(), 9u);
    EXPECT_TRUE(grid->setTileByIndex(1, 1));
    EXPECT_EQ(grid->getTileByIndex(1), 1 + 1 + 4) << "up border and the wall below";
    EXPECT_EQ(grid->getTileByIndex(4), 1 + 1) << "the centre now has a wall above";
    // A grid of width 0 holding tiles has no columns to take remainders by.
    EXPECT_EQ(errorOf([&] { grid->loadMapFromArray({1}, 0, 1, {}, 0, 0, OrbTilemapAutoTiling::FULL); }),
              "Mod by 0 Error.");
}

TEST(TilemapAutoTile, RemapAndRandomTiles) {
    auto grid = rt::make<GridTilemap>();
    grid->setCustomTileMappings(list({7, 8, 9}));
    grid->loadMapFromArray({5, 2, 0}, 3, 1, {});
    // A value is an index into the mappings: 2 becomes 9 and 0 becomes 7, while 5 lies past the
    // list and stays.
    EXPECT_EQ(ints(grid->_data.get()), (std::vector<int32_t>{5, 9, 7}));

    struct Case {
        double draw;
        int32_t want;
    };
    // k = draw x 3 truncated toward zero; outside 0..2 the tile becomes 0.
    const Case cases[] = {{0.0, 10}, {0.5, 11}, {0.99, 12}, {1.0, 0}, {-1.0, 0}, {-0.2, 10}};
    for (const Case& c : cases) {
        auto random = rt::make<GridTilemap>();
        int32_t draws = 0;
        random->setCustomTileMappings(nullptr, list({4}), list({rt::Value(list({10, 11, 12}))}),
                                      rt::Value(rt::makeFunction("draw", 0, [&](std::span<const rt::Value>) {
                                          ++draws;
                                          return rt::Value(c.draw);
                                      })));
        random->loadMapFromArray({4, 3, 4}, 3, 1, {});
        EXPECT_EQ(ints(random->_data.get()), (std::vector<int32_t>{c.want, 3, c.want})) << c.draw;
        // One draw for each tile holding 4; the 3 in between takes none.
        EXPECT_EQ(draws, 2);
    }
    // A value listed twice draws twice and keeps the second pick.
    auto twice = rt::make<GridTilemap>();
    double next = 0;
    twice->setCustomTileMappings(nullptr, list({4, 4}), list({rt::Value(list({1, 2})), rt::Value(list({5, 6}))}),
                                 rt::Value(rt::makeFunction("draw", 0, [&](std::span<const rt::Value>) {
                                     // The draws are 0 and then 0.5. The first picks 1 from {1,
                                     // 2}, the second picks 6 from {5, 6}, so the second entry
                                     // still matches the tile's original 4 and not the 1 just
                                     // picked.
                                     next += 0.5;
                                     return rt::Value(next - 0.5);
                                 })));
    twice->loadMapFromArray({4}, 1, 1, {});
    EXPECT_EQ(twice->getTileByIndex(0), 6);

    // Random values without choices: the settings are stored, and an error names the fault.
    auto bad = rt::make<GridTilemap>();
    const std::string error = errorOf([&] { bad->setCustomTileMappings(nullptr, list({1}), list({})); });
    EXPECT_NE(error.find("You must provide valid 'randomChoices'"), std::string::npos);
    // The indices are stored before the choices are checked, so after the failed call the next
    // load raises an error as well.
    EXPECT_TRUE(bad->_randomIndices);
    EXPECT_EQ(errorOf([&] { bad->loadMapFromArray({1}, 1, 1, {}); }), "Null Object Reference");
}
