/*
 * Draws checkerboard grids in a 1280 by 720 window and compares single pixels of the finished
 * frame with the colours their cells should have. The fixture opens a plain state, grid() puts a
 * nine-column sprite on it, and drawn() runs a frame and hands back its picture. A change to a
 * grid therefore shows up in the next drawn() or step(), not in a frame already read. Positions
 * follow from the grid's corner at (100, 100) and cells of 40 by 40 pixels. The scrolling test
 * looks past the pixels, at the camera's draw batches.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "../../../platform/GlFixture.h"
#include "../../GeneratedGame.h"
#include "orb/OrbCamera.h"
#include "orb/OrbState.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/graphics/tile/OrbDrawQuadsItem.h"
#include "states/editors/chart/ChartingGridSprite.h"

namespace {

// Opaque ARGB colours. kColor2 fills the cells whose row plus column is even, so the top left one,
// and kColor1 the odd ones. kBlack is both the separators' colour and what shows where no grid is
// drawn.
constexpr uint32_t kColor1 = 0xFFE6E6E6, kColor2 = 0xFFD8D8D8, kBlack = 0xFF000000, kVortex = 0xFF660000;

// Grids drawn on a plain state in a window of the game's size, read back pixel by pixel.
class ChartingGridSpriteTest : public GeneratedGame {
protected:
    void SetUp() override {
        // Set before the base SetUp runs. The pixel positions below count on this size, since rows
        // are cut off at y = 720.
        windowWidth = 1280;
        windowHeight = 720;
        GeneratedGame::SetUp();
        state = enter(rt::make<OrbState>());
    }
    void TearDown() override {
        state = nullptr;
        GeneratedGame::TearDown();
    }

    // A grid of nine columns (the event column and eight lanes) at (100, 100), on the state.
    ChartingGridSprite& grid(double rows = 16) {
        auto made = rt::make<ChartingGridSprite>(9);
        made->x = 100;
        made->y = 100;
        made->set_rows(rows);
        // With no stripes there are no separators over the sampled pixels; tests about separators
        // put in their own list.
        made->stripes = rt::make<rt::Array>();
        state->add(made.get());
        return *made;
    }
    uint32_t pixelAt(double x, double y) {
        step();
        return app->readFrame()->getPixel32(int(x), int(y));
    }
    // Pixels after one drawn frame, read together.
    rt::Ref<platform::BitmapData> drawn() {
        step();
        return app->readFrame();
    }

    rt::Ref<OrbState> state;
};

TEST_F(ChartingGridSpriteTest, ANewGridIsACheckerboardOfSixteenRows) {
    ChartingGridSprite& sprite = grid();
    EXPECT_DOUBLE_EQ(sprite.rows, 16);
    // 16 rows of 40 pixels, and nine columns of 40 for the width below.
    EXPECT_DOUBLE_EQ(sprite.height, 640);
    EXPECT_DOUBLE_EQ(sprite.width, 360);
    EXPECT_FALSE(sprite.active);
    EXPECT_DOUBLE_EQ(sprite.scrollFactor->x, 0);
    // The picture behind the grid has one pixel per cell, nine columns by two rows; scaling and
    // repeating those two rows makes the whole board.
    EXPECT_EQ(sprite.get_pixels()->width(), 9);
    EXPECT_EQ(sprite.get_pixels()->height(), 2);

    const auto frame = drawn();
    for (int32_t row = 0; row < 3; ++row)
        for (int32_t column = 0; column < 9; ++column)
            EXPECT_TRUE(colorNear(frame->getPixel32(100 + 40 * column + 20, 100 + 40 * row + 20),
                                  (row + column) % 2 == 0 ? kColor2 : kColor1))
                << "row " << row << ", column " << column;
    // Row 14 covers y 660 to 699, so this is its bottom pixel; 14 + 0 is even, hence kColor2.
    EXPECT_TRUE(colorNear(frame->getPixel32(100 + 20, 100 + 40 * 14 + 39), kColor2)) << "the last row in view";
    EXPECT_TRUE(colorNear(frame->getPixel32(100 + 360, 100 + 20), kBlack)) << "nothing right of the grid";
}

TEST_F(ChartingGridSpriteTest, PartRowsAndSpacingShapeTheGrid) {
    ChartingGridSprite& part = grid(2.25);
    // 2.25 rows of 40 pixels. The third row is 10 pixels tall, from y 180 to 189, so 185 lies in
    // it and 195 below the grid.
    EXPECT_DOUBLE_EQ(part.height, 90);
    auto frame = drawn();
    EXPECT_TRUE(colorNear(frame->getPixel32(120, 100 + 85), kColor2)) << "a quarter of the third row";
    EXPECT_TRUE(colorNear(frame->getPixel32(120, 100 + 95), kBlack));
    // Drawing moves the sprite's own y, animation and scale from row to row. y and the animation
    // must be restored or the next frame would start in the wrong place or colour, while the scale
    // keeps the part row's 0.25 * 40 = 10.
    EXPECT_DOUBLE_EQ(part.y, 100) << "the row walk puts y back";
    EXPECT_EQ(part.animation->get_name(), "even");
    EXPECT_DOUBLE_EQ(part.scale->y, 10) << "the last row's height stays";

    part.set_rows(4);
    part.set_spacing(5);
    // Four rows and the three gaps between them: 4 * 40 + 3 * 5 = 175. Rows start 45 pixels apart,
    // so the second begins at y 145 and the fourth at y 235.
    EXPECT_DOUBLE_EQ(part.height, 175);
    frame = drawn();
    EXPECT_TRUE(colorNear(frame->getPixel32(120, 100 + 42), kBlack)) << "the gap between rows";
    EXPECT_TRUE(colorNear(frame->getPixel32(120, 100 + 47), kColor1)) << "the second row, 45 pixels on";
    EXPECT_TRUE(colorNear(frame->getPixel32(120, 100 + 172), kColor1)) << "the fourth row";

    part.set_rows(0.5);
    part.set_spacing(0);
    part.vortexLineEnabled = true;
    part.vortexLineSpace = 10;
    frame = drawn();
    EXPECT_DOUBLE_EQ(part.height, 20);
    EXPECT_TRUE(colorNear(frame->getPixel32(120, 100 + 15), kColor2));
    // With a spacing of 10 the first vortex line would fall on y 109, the pixel read here.
    EXPECT_TRUE(colorNear(frame->getPixel32(120, 100 + 9), kColor2)) << "half a row has no vortex lines";
    EXPECT_TRUE(colorNear(frame->getPixel32(120, 100 + 25), kBlack));
}

TEST_F(ChartingGridSpriteTest, SeparatorAndVortexLinesCrossTheGrid) {
    ChartingGridSprite& sprite = grid();
    sprite.stripes = rt::make<rt::Array>(std::initializer_list<rt::Value>{0, 1, 5});
    sprite.vortexLineEnabled = true;
    sprite.vortexLineSpace = 160;
    const auto frame = drawn();
    // A stripe is two pixels wide and straddles its column's left edge: column 1 starts at 140 and
    // gets 139 and 140, column 5 gets 299 and 300. At column 0 it moves right to 100 and 101,
    // staying inside the grid.
    for (int32_t x : {100, 101, 139, 140, 299, 300})
        EXPECT_TRUE(colorNear(frame->getPixel32(x, 130), kBlack)) << "a separator at " << x;
    for (int32_t x : {102, 138, 141, 298, 301})
        EXPECT_FALSE(colorNear(frame->getPixel32(x, 130), kBlack)) << "no separator at " << x;
    EXPECT_TRUE(colorNear(frame->getPixel32(140, 700), kBlack)) << "the lines run the grid's height";
    // A line is one pixel high and ends its stretch of 160: 100 + 160 - 1 = 259, then 419 and 579.
    // The fourth would be at 739, below the window.
    for (int32_t y : {259, 419, 579})
        EXPECT_TRUE(colorNear(frame->getPixel32(120, y), kVortex, 4)) << "a vortex line at " << y;
    for (int32_t y : {258, 260, 339})
        EXPECT_FALSE(colorNear(frame->getPixel32(120, y), kVortex, 4)) << "no vortex line at " << y;
}

TEST_F(ChartingGridSpriteTest, OnlyRowsAboveTheViewsBottomAreDrawn) {
    ChartingGridSprite& below = grid();
    below.stripes = rt::make<rt::Array>(std::initializer_list<rt::Value>{1});
    below.y = 720;
    // Setting y directly leaves the separators where they were, so they are placed again here.
    below.updateStripes();
    OrbCamera& camera = *below.get_camera();
    EXPECT_TRUE(colorNear(drawn()->getPixel32(140, 719), kBlack));
    // Scrolled down by the camera, the same grid shows; its separator moved with it.
    camera.scroll->y = 100;
    // The grid's top is now at 720 - 100 = 620 on the screen, which puts y 630 in its first row.
    const auto frame = drawn();
    EXPECT_TRUE(colorNear(frame->getPixel32(120, 630), kColor2)) << "its first row";
    EXPECT_TRUE(colorNear(frame->getPixel32(140, 630), kBlack)) << "its separator";

    // A grid far longer than the view draws up to the bottom only, and leaves y and the
    // animation as they were.
    camera.scroll->y = 0;
    below.y = 100;
    // A walk over all these rows would not end in reasonable time, so drawing has to stop at the
    // view's bottom. y 715 is in row 15, as 615 / 40 = 15.375, an odd row and so kColor1.
    below.set_rows(1e9);
    EXPECT_TRUE(colorNear(drawn()->getPixel32(120, 715), kColor1));
    EXPECT_DOUBLE_EQ(below.y, 100);
    EXPECT_EQ(below.animation->get_name(), "even");
}

// A grid coming into view from the bottom takes, from its first drawn row on, one batch with
// room for every row the view can show: its rows appearing one by one never move the arrays.
TEST_F(ChartingGridSpriteTest, AGridScrollingIntoViewKeepsItsBatchInPlace) {
    ChartingGridSprite& sprite = grid();
    sprite.y = 700;
    OrbCamera& camera = *sprite.get_camera();
    // Finds the sprite's batch in the camera's draw stack by its graphic; the cast relies on that
    // graphic being drawn as quads. A missing batch throws, as there would be nothing to refer to.
    const auto gridBatch = [&]() -> OrbDrawQuadsItem& {
        for (auto item = camera._headOfDrawStack; item; item = item->next)
            if (item->graphics == sprite.graphic) return static_cast<OrbDrawQuadsItem&>(*item);
        throw std::runtime_error("the grid drew no batch");
    };
    step();
    // A drawn row adds one rectangle of four numbers.
    ASSERT_EQ(gridBatch().rects.size(), 4u) << "one row in view";
    // The addresses are kept to compare after later frames: an array that had to grow would
    // usually move to new storage.
    const double* rects = gridBatch().rects.data();
    const double* alphas = gridBatch().alphas.data();
    for (double scroll = 40; scroll <= 600; scroll += 40) {
        camera.scroll->y = scroll;
        step();
        // The grid rises 40 pixels a turn, bringing in one more row: at scroll 40 there are 2 rows
        // and 8 numbers, at 600 all 16 rows and 64 numbers.
        EXPECT_EQ(gridBatch().rects.size(), size_t(4 * std::min(16.0, 1 + scroll / 40))) << "scrolled " << scroll;
        EXPECT_EQ(gridBatch().rects.data(), rects) << "scrolled " << scroll;
        EXPECT_EQ(gridBatch().alphas.data(), alphas) << "scrolled " << scroll;
    }
}

TEST_F(ChartingGridSpriteTest, ANewThemeRecoloursTheStrip) {
    ChartingGridSprite& sprite = grid(2);
    // The first colour goes to the odd cells and the second to the even ones, so the top left cell
    // takes 0xFF445566 and its neighbours to the right and below take 0xFF112233.
    sprite.loadGrid(0xFF112233, 0xFF445566);
    EXPECT_DOUBLE_EQ(sprite.height, 80) << "the rows stay";
    const auto frame = drawn();
    EXPECT_TRUE(colorNear(frame->getPixel32(120, 120), 0xFF445566));
    EXPECT_TRUE(colorNear(frame->getPixel32(160, 120), 0xFF112233));
    EXPECT_TRUE(colorNear(frame->getPixel32(120, 160), 0xFF112233));
}

}  // namespace
