/*
 * Checks how a tile map takes its data from comma-separated text, flat and nested lists, and
 * images. Most tests load into a GridTilemap and then compare the sizes and the stored tile
 * numbers in `_data`, or the text of the error raised. One test loads into a bare OrbBaseTilemap
 * to show how far a load gets before it needs a hook from a subclass. Just the asset test touches
 * the disk, through a fixture that registers a small library and takes it down again. The last
 * test reaches the class by its runtime name instead of its C++ type.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "../ErrorText.h"
#include "GridMaps.h"
#include "orb/path/OrbDiagonalPathfinder.h"
#include "platform/assets/Assets.h"
#include "platform/display/BitmapData.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"

using platform::Assets;

namespace {

// A library "maps" with a text map, an image that is not one, and the bytes of a real PNG.
class TilemapAssets : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(folder_);
        std::ofstream(folder_ / "level.csv") << "0,1\n1,0\n";
        // The PNG signature is followed by plain text, so the file looks like a PNG from its first
        // bytes but has no image to decode.
        std::ofstream(folder_ / "broken.png") << "\x89PNG\r\n\x1a\n this is not an image";
        std::ofstream(folder_ / "maps.json")
            << R"({"rootPath": ".", "assets": [{"id": "level.csv", "path": "level.csv", "type": "TEXT"},
                                              {"id": "broken.png", "path": "broken.png", "type": "IMAGE"}]})";
        // The streams above are temporaries, closed at the end of their statements, so the files
        // are complete before the library is read. A failure here skips the test body, but
        // TearDown still runs.
        ASSERT_TRUE(Assets::loadLibrary("maps", (folder_ / "maps.json").string()));
    }
    void TearDown() override {
        // The library is registered with the static Assets class, so without this call it would
        // outlive the fixture and its files.
        Assets::unloadLibrary("maps");
        std::filesystem::remove_all(folder_);
    }
    // The process id keeps two test runs on one machine from deleting each other's files.
    const std::filesystem::path folder_ =
        std::filesystem::temp_directory_path() / ("orb_tilemap_test_" + std::to_string(::getpid()));
};

}  // namespace

TEST(TilemapLoad, CommaSeparatedText) {
    struct Case {
        const char* name;
        std::string text;
        int32_t width, height;
        std::vector<int32_t> data;
    };
    // The first row sets the width, so in "1,2\n3,4,5" the 5 is dropped. Negative numbers are
    // stored as 0, which is why -3 and the huge negative number both give 0. A number is read up
    // to the first character that does not fit, so "12abc" gives 12, and hexadecimal is accepted:
    // 0x1F is 31.
    const Case cases[] = {
        {"blank lines and spaces around breaks", "1,2,3\r\n\r\n  4,5,6  \n", 3, 2, {1, 2, 3, 4, 5, 6}},
        {"one trailing comma", "1,2,3,\n4,5,6", 3, 2, {1, 2, 3, 4, 5, 6}},
        {"longer rows are cut to the first", "1,2\n3,4,5", 2, 2, {1, 2, 3, 4}},
        {"lenient integers", " 7 ,12abc,0x1F,-3", 4, 1, {7, 12, 31, 0}},
        {"CR alone breaks rows", "1\r2\r3", 1, 3, {1, 2, 3}},
        {"empty text", "", 0, 0, {}},
        {"huge numbers clamp", "99999999999,-99999999999", 2, 1, {2147483647, 0}},
    };
    for (const Case& c : cases) {
        auto grid = rt::make<GridTilemap>();
        grid->loadMapFromCSV(c.text, {});
        EXPECT_EQ(grid->widthInTiles, c.width) << c.name;
        EXPECT_EQ(grid->heightInTiles, c.height) << c.name;
        EXPECT_EQ(grid->totalTiles, int32_t(c.data.size())) << c.name;
        EXPECT_EQ(ints(grid->_data.get()), c.data) << c.name;
    }
}

TEST(TilemapLoad, MalformedTextGivesClearErrors) {
    struct Case {
        std::string text, error;
    };
    // One trailing comma is forgiven but not two: "1,2,3,," has a fourth, empty cell at column 3.
    // A row shorter than the first fails at its first missing cell, reported as "null" and not as
    // an empty string. A misspelt file name is taken for map text, so the message quotes the name
    // itself.
    const Case cases[] = {
        {"1,2,3,,", "String in row 0, column 3 is not a valid integer: \"\""},
        {"1,2,3\n4,5", "String in row 1, column 2 is not a valid integer: \"null\""},
        {"levl.csv", "String in row 0, column 0 is not a valid integer: \"levl.csv\""},
        {"1,abc\n", "String in row 0, column 1 is not a valid integer: \"abc\""},
        {"1,.5", "String in row 0, column 1 is not a valid integer: \".5\""},
    };
    for (const Case& c : cases) {
        auto grid = rt::make<GridTilemap>();
        EXPECT_EQ(errorOf([&] { grid->loadMapFromCSV(c.text, {}); }), c.error) << c.text;
    }
    // The load stops where it failed, sizes already set from the new text.
    auto grid = rt::make<GridTilemap>();
    // The error text is ignored here because the state left behind is what matters: five of the
    // six cells were stored before row 1, column 2 failed.
    errorOf([&] { grid->loadMapFromCSV("1,2,3\n4,5", {}); });
    EXPECT_EQ(grid->heightInTiles, 2);
    EXPECT_EQ(ints(grid->_data.get()), (std::vector<int32_t>{1, 2, 3, 4, 5}));
}

TEST_F(TilemapAssets, TextAssetsAndBrokenImages) {
    auto grid = rt::make<GridTilemap>();
    // The same method takes map text or an asset key; this key leads to the file written in SetUp,
    // "0,1\n1,0\n".
    grid->loadMapFromCSV("maps:level.csv", {});
    EXPECT_EQ(ints(grid->_data.get()), (std::vector<int32_t>{0, 1, 1, 0}));
    // An image that does not decode, or a key that names none, is refused with a message.
    for (const char* key : {"maps:broken.png", "maps:missing.png"}) {
        const std::string error = errorOf([&] { grid->loadMapFromGraphic(rt::Value(key)); });
        EXPECT_NE(error.find("no image could be read"), std::string::npos) << key << ": " << error;
    }
}

TEST(TilemapLoad, ListsAndTheLoadSequence) {
    auto grid = rt::make<GridTilemap>();
    grid->loadMapFromArray({1, 2, 3}, 2, 2, {});
    EXPECT_EQ(grid->widthInTiles, 2);
    EXPECT_EQ(grid->heightInTiles, 2);
    // The total follows the length of the list, 3, and not width times height, which is 4.
    EXPECT_EQ(grid->totalTiles, 3);
    EXPECT_EQ(grid->getTile(1, 1), 0) << "a read beyond the data gives 0";
    // The list holds no 0, yet one instance is found: the fourth cell, index 1 * 2 + 1 = 3, lies
    // past the data and counts as tile 0.
    EXPECT_EQ(grid->getTileInstances(0)->length(), 1);

    // The width comes from the first row, but longer rows are not cut as they are for text: the 5
    // is kept, giving five tiles in a map two wide. The -5 is stored as 0.
    grid->loadMapFrom2DArray({{-5, 2}, {3, 4, 5}}, {});
    EXPECT_EQ(grid->widthInTiles, 2);
    EXPECT_EQ(ints(grid->_data.get()), (std::vector<int32_t>{0, 2, 3, 4, 5}));
    EXPECT_NE(errorOf([&] { grid->loadMapFrom2DArray({}, {}); }), "");

    // Auto-tiling forces the three indices to 1.
    grid->loadMapFromArray({0}, 1, 1, {}, 0, 0, OrbTilemapAutoTiling::AUTO, 5, 7, 9);
    EXPECT_EQ(grid->_startingIndex, 1);
    EXPECT_EQ(grid->_drawIndex, 1);
    EXPECT_EQ(grid->_collideIndex, 1);
    // With no mode given, auto-tiling is off and the caller's indices count again: the draw index
    // stays 7, while a starting index of -4 is raised to 0.
    grid->loadMapFromArray({0}, 1, 1, {}, 0, 0, std::nullopt, -4, 7, 9);
    EXPECT_EQ(grid->_startingIndex, 0);
    EXPECT_EQ(grid->_drawIndex, 7);
    EXPECT_EQ(grid->autoTiling, OrbTilemapAutoTiling::OFF);

    // Sizes that cannot be a map are refused before anything is allocated.
    for (auto [w, h] : {std::pair{-1, 2}, {100000, 100000}})
        EXPECT_NE(errorOf([&] { grid->loadMapFromArray({1}, w, h, {}); }).find("is not allowed"), std::string::npos);

    // The bare grid prepares the data, then stops at its first hook.
    auto bare = rt::make<OrbBaseTilemap>();
    // The data is already stored when the missing hook raises, so the next line can still read it,
    // with -2 turned into 0.
    EXPECT_EQ(errorOf([&] { bare->loadMapFromCSV("1,-2", {}); }), "cacheGraphics must be implemented");
    EXPECT_EQ(ints(bare->_data.get()), (std::vector<int32_t>{1, 0}));
    // The tile is written before setDirty is called, so the 5 stays in place although the call
    // fails.
    EXPECT_EQ(errorOf([&] { bare->setTile(0, 0, 5); }), "setDirty must be implemented");
    EXPECT_EQ(bare->getTile(0, 0), 5);
    EXPECT_EQ(bare->orbType, 3);
    EXPECT_TRUE(bare->immovable);
    EXPECT_FALSE(bare->moves);
}

TEST(TilemapLoad, SingleTilesAndData) {
    // The rows give the data 0,0,1,1,0,0, where '#' is 1 and '.' is 0.
    auto grid = gridFromRows({"..#", "#.."});
    // Writes check the column against the width, while reads do not: getTile(3, 0) below goes to
    // index 3, the first cell of row 1.
    EXPECT_FALSE(grid->setTile(3, 0, 1));
    EXPECT_FALSE(grid->setTile(-1, 1, 1));
    EXPECT_FALSE(grid->setTileByIndex(-1, 1));
    EXPECT_FALSE(grid->setTileByIndex(6, 1));
    EXPECT_EQ(grid->getTile(3, 0), 1) << "x past the width reads the next row";
    EXPECT_EQ(grid->getTileByIndex(99), 0);

    const rt::Ref<rt::Array> live = grid->getData();
    EXPECT_TRUE(grid->setTile(1, 0, 1));
    EXPECT_EQ(live->get(1).toInt(), 1) << "the live list sees writes";
    EXPECT_EQ(grid->dirtyCalls, 1);
    EXPECT_EQ(grid->updatedTiles, std::vector<int32_t>{1});
    // The last argument turns off the redraw request: the tile changes, but the count of setDirty
    // calls stays at 1.
    EXPECT_TRUE(grid->setTile(0, 0, 1, false));
    EXPECT_EQ(grid->dirtyCalls, 1);
    // Asking for simple data gives a separate list, unlike the live one above.
    const rt::Ref<rt::Array> simple = grid->getData(true);
    EXPECT_NE(simple, live);
    EXPECT_EQ(ints(simple.get()), (std::vector<int32_t>{1, 1, 1, 1, 0, 0}));

    auto bounds = grid->getBounds();
    // Three columns and two rows of 16 pixel tiles make 48 by 32.
    EXPECT_EQ(bounds->width, 48);
    EXPECT_EQ(bounds->height, 32);
    grid->destroy();
    EXPECT_FALSE(grid->_data);
}

TEST(TilemapLoad, Images) {
    // 3 x 2: black, white, red / white, black, black.
    auto image = rt::make<platform::BitmapData>(3, 2, false, 0xFFFFFFFF);
    image->setPixel32(0, 0, 0xFF000000);
    image->setPixel32(2, 0, 0xFFFF0000);
    image->setPixel32(1, 1, 0xFF000000);
    image->setPixel32(2, 1, 0xFF000000);
    struct Case {
        const char* name;
        bool invert;
        int32_t scale;
        std::vector<int32_t> palette;
        int32_t width;
        std::vector<int32_t> firstRow;
    };
    // The first row is black, white, red. Without a palette black gives 1 and other colours 0, and
    // inverting swaps the two. With a palette a pixel becomes the position of its colour in the
    // list, so red gives 2. A scale of 2 doubles both directions, so 1,0,0 becomes 1,1,0,0,0,0.
    const Case cases[] = {
        {"black is a wall", false, 1, {}, 3, {1, 0, 0}},
        {"inverted", true, 1, {}, 3, {0, 1, 1}},
        {"palette", false, 1, {0x000000, 0xFFFFFF, int32_t(0xFFFF0000)}, 3, {0, 1, 2}},
        {"scaled twice", false, 2, {}, 6, {1, 1, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        auto grid = rt::make<GridTilemap>();
        rt::Ref<rt::Array> palette;
        // Cases without colours pass a null palette, not an empty list. The list is built anew for
        // its case because loading changes the colours in it.
        if (!c.palette.empty()) {
            palette = rt::make<rt::Array>();
            palette->items.assign(c.palette.begin(), c.palette.end());
        }
        grid->loadMapFromGraphic(rt::Value(image), c.invert, c.scale, palette);
        EXPECT_EQ(grid->widthInTiles, c.width) << c.name;
        EXPECT_EQ(grid->heightInTiles, 2 * c.scale) << c.name;
        std::vector<int32_t> data = ints(grid->_data.get());
        // Keeps the first row alone, since the tiles are stored row by row.
        data.resize(size_t(c.width));
        EXPECT_EQ(data, c.firstRow) << c.name;
        if (palette) {
            EXPECT_EQ(palette->get(2).toInt(), 0xFF0000) << "the caller's colours lose their alpha";
        }
    }
    // A scale that would make a map past the limit fails before the image is scaled.
    auto grid = rt::make<GridTilemap>();
    // The scale is 1048576, which would turn 3 by 2 pixels into 3145728 by 2097152 tiles.
    EXPECT_NE(errorOf([&] { grid->loadMapFromGraphic(rt::Value(image), false, 1 << 20); }).find("is not allowed"),
              std::string::npos);
}

TEST(TilemapLoad, ReachableByName) {
    const rt::ClassInfo* cls = rt::ClassInfo::byName("orb.tile.OrbBaseTilemap");
    // The lines below dereference the class, so a failed lookup has to end the test here.
    ASSERT_TRUE(cls);
    const rt::Value grid = cls->construct({});
    // The runtime name is "auto", a keyword in C++, where the member is called autoTiling.
    EXPECT_EQ(rt::getField(grid, "auto").toString(), "OFF");
    EXPECT_EQ(rt::getField(grid, "orbType").toInt(), 3);
    const rt::EnumInfo* modes = rt::EnumInfo::byName("orb.tile.OrbTilemapAutoTiling");
    ASSERT_TRUE(modes);
    EXPECT_EQ(modes->indexOf("FULL"), 3);
    // Static fields are read through the class object itself, passed as a plain runtime object.
    const rt::Value table = rt::getField(rt::Value(static_cast<const rt::Object*>(cls)), "offsetAutoTile");
    EXPECT_EQ(table.asArray()->length(), 256);
    EXPECT_TRUE(rt::getField(rt::Value(static_cast<const rt::Object*>(cls)), "diagonalPathfinder").as<OrbDiagonalPathfinder>());
}
