/*
 * Fills tile blocks from generated sheets and checks them by reading back the block's own bitmap.
 * The sheets hold only opaque tiles, so one pixel tells a filled cell from an empty one. The
 * fixture seeds the shared random generator before each test, which makes the random fills
 * repeatable. The last tests cover blocks made as camera walls and a block driven wholly by name.
 */
#include <gtest/gtest.h>

#include "../sprite/SpriteFixture.h"
#include "orb/OrbG.h"
#include "orb/graphics/OrbGraphic.h"
#include "orb/math/OrbRandom.h"
#include "orb/tile/OrbTileblock.h"
#include "orb/util/OrbCollision.h"
#include "platform/display/BitmapData.h"
#include "runtime/ClassInfo.h"

namespace {

// A sheet of opaque square tiles side by side (or stacked), tile i coloured 0xFF000010 * (i + 1).
rt::Ref<platform::BitmapData> sheet(int32_t columns, int32_t rows, int32_t tile = 16) {
    auto bitmap = rt::make<platform::BitmapData>(columns * tile, rows * tile, true, 0);
    for (int32_t i = 0; i < columns * rows; ++i)
        bitmap->fillRect(platform::Rectangle{double(i % columns * tile), double(i / columns * tile), double(tile), double(tile)},
                         0xFF000000u | uint32_t(0x10 * (i + 1)));
    return bitmap;
}

// Cells of the block's bitmap that hold a tile (an opaque top-left pixel).
int32_t filledCells(OrbTileblock& block, int32_t tile = 16) {
    int32_t filled = 0;
    const platform::BitmapData& bitmap = *block.graphic->bitmap;
    // The step has to equal the block's tile size, or cells would be skipped or counted twice.
    for (int32_t y = 0; y < bitmap.height(); y += tile)
        for (int32_t x = 0; x < bitmap.width(); x += tile) filled += (bitmap.getPixel32(x, y) >> 24) == 0xFF;
    return filled;
}

class Tileblock : public SpriteFixture {
protected:
    void SetUp() override {
        // The seed is set after the base set-up, so nothing done there can shift the sequence a
        // test starts from.
        SpriteFixture::SetUp();
        OrbG::random->set_initialSeed(1234);
    }
};

}  // namespace

TEST_F(Tileblock, LoadTilesGrowsToWholeTilesAndFillsEveryCell) {
    struct Case {
        int32_t width, height;
        double wantWidth, wantHeight;
        int32_t cells;
    };
    // 100 x 50 needs 7 columns and 4 rows of 16 pixel tiles, hence 112 x 64 and 28 cells. 96 x 48
    // is already whole tiles, 6 x 3, and keeps its size.
    const Case cases[] = {{100, 50, 112, 64, 28}, {96, 48, 96, 48, 18}};
    for (const Case& c : cases) {
        auto block = rt::make<OrbTileblock>(0, 0, c.width, c.height);
        // Holding the old graphic keeps it alive, so a new one can't turn up at the same address
        // and pass for it.
        const rt::Ref<OrbGraphic> before = block->graphic;
        block->loadTiles(rt::Value(sheet(4, 1)));
        EXPECT_EQ(block->get_width(), c.wantWidth);
        EXPECT_EQ(block->get_height(), c.wantHeight);
        EXPECT_EQ(block->graphic == before, c.wantWidth == c.width) << "a new graphic only when the block grew";
        EXPECT_EQ(filledCells(*block), c.cells);
        EXPECT_EQ(block->tileSprite->get_numFrames(), 4);
        EXPECT_TRUE(block->dirty);
    }
}

TEST_F(Tileblock, TileSizesFromTheSheet) {
    struct Case {
        int32_t columns, rows, tileWidth, tileHeight;
        int32_t frames;
        double frameWidth;
    };
    // With both sizes 0 the tile is a square on the sheet's shorter side, for a row and a column
    // alike. A width of 8 alone gives 8 x 8 tiles, so the 64 x 16 sheet cuts into 8 x 2 = 16
    // frames.
    const Case cases[] = {{4, 1, 0, 0, 4, 16}, {1, 4, 0, 0, 4, 16}, {4, 1, 8, 0, 16, 8}};
    for (const Case& c : cases) {
        auto block = rt::make<OrbTileblock>(0, 0, 32, 32);
        block->loadTiles(rt::Value(sheet(c.columns, c.rows)), c.tileWidth, c.tileHeight);
        EXPECT_EQ(block->tileSprite->get_numFrames(), c.frames);
        EXPECT_EQ(block->tileSprite->get_width(), c.frameWidth);
        // Compared with the width on purpose: the frames in these cases are all square.
        EXPECT_EQ(block->tileSprite->get_height(), c.frameWidth);
    }
}

TEST_F(Tileblock, EmptiesLeaveCellsTransparent) {
    auto block = rt::make<OrbTileblock>(0, 0, 160, 160);
    // Four empties weigh against four tiles, so about 50 of the 100 cells should stay clear; the
    // bounds below allow 25 either way.
    block->loadTiles(rt::Value(sheet(4, 1)), 0, 0, 4);
    const int32_t filled = filledCells(*block);
    EXPECT_GT(filled, 25);
    EXPECT_LT(filled, 75);
    // The same seed gives the same block.
    auto again = rt::make<OrbTileblock>(0, 0, 160, 160);
    // The first fill advanced the generator, so it has to be seeded again for the second to match.
    OrbG::random->set_initialSeed(1234);
    again->loadTiles(rt::Value(sheet(4, 1)), 0, 0, 4);
    EXPECT_EQ(filledCells(*again), filled);
}

TEST_F(Tileblock, SingleTilesAndRefusedSheets) {
    auto block = rt::make<OrbTileblock>(0, 0, 32, 16);
    block->setTile(0, 0, 1);
    EXPECT_EQ(filledCells(*block), 0) << "no brush before a load";
    // Neither a null sheet nor a path that can't be found raises an error, and neither leaves a
    // brush behind.
    block->loadTiles({});
    block->loadTiles(rt::Value("no/such/sheet.png"));
    EXPECT_FALSE(block->tileSprite);
    EXPECT_EQ(filledCells(*block), 0);

    // The empties swamp the four tiles, so both cells stay clear, yet the load still leaves a
    // brush for setTile.
    block->loadTiles(rt::Value(sheet(4, 1)), 0, 0, 1000000);
    EXPECT_EQ(filledCells(*block), 0);
    block->setTile(1, 0, 4);  // the tile count wraps to tile 0
    // x = 20 falls in column 1, the cell just written, while x = 4 checks that column 0 was left
    // alone.
    EXPECT_EQ(block->graphic->bitmap->getPixel32(20, 4), 0xFF000010u);
    EXPECT_EQ(block->graphic->bitmap->getPixel32(4, 4), 0u);
    block->destroy();
    EXPECT_FALSE(block->tileSprite);
}

TEST_F(Tileblock, CameraWallBlocksAreBareSolidScenery) {
    auto walls = OrbCollision::createCameraWall(camera, true, 8);
    ASSERT_EQ(walls->length, 4);
    for (int32_t i = 0; i < 4; ++i) {
        OrbTileblock& wall = *walls->member(i);
        // No brush here and a clear first pixel below mean the walls collide without showing
        // tiles.
        EXPECT_FALSE(wall.tileSprite);
        EXPECT_FALSE(wall.active);
        EXPECT_TRUE(wall.immovable);
        EXPECT_FALSE(wall.moves);
        EXPECT_EQ(wall.graphic->bitmap->getPixel32(0, 0), 0u);
    }
}

TEST_F(Tileblock, ReachableByName) {
    const rt::Value block = rt::ClassInfo::byName("orb.tile.OrbTileblock")
                                ->construct(std::vector<rt::Value>{rt::Value(0), rt::Value(0), rt::Value(32), rt::Value(16)});
    // Only the sheet is passed, so the call by name must fill in the defaults: a tile size from
    // the sheet and no empties. That fills both cells of the 32 x 16 block.
    rt::callMethod(block, "loadTiles", std::vector<rt::Value>{rt::Value(sheet(2, 1))});
    EXPECT_TRUE(rt::getField(block, "tileSprite").as<OrbSprite>());
    EXPECT_EQ(filledCells(*block.as<OrbTileblock>()), 2);
}
