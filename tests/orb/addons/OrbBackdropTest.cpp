#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "../sprite/SpriteFixture.h"
#include "orb/addons/display/BackdropBlitMode.h"
#include "orb/addons/display/OrbBackdrop.h"
#include "orb/graphics/tile/OrbDrawQuadsItem.h"
#include "platform/display/BitmapData.h"
#include "runtime/ClassInfo.h"

namespace {

using Backdrop = SpriteFixture;

// The x of every quad the camera was given, in order.
std::vector<double> quadXs(const OrbCamera& camera) {
    std::vector<double> xs;
    if (!camera._headTiles) return xs;
    const auto& t = camera._headTiles->transforms;
    for (size_t i = 4; i < t.size(); i += 6) xs.push_back(t[i]);
    return xs;
}

rt::Ref<OrbBackdrop> strip(int32_t width, int32_t axes, double spacingX) {
    auto backdrop = rt::make<OrbBackdrop>(rt::Value(rt::make<platform::BitmapData>(width, 10, true, 0xFFFFFFFF)), axes,
                                          spacingX);
    backdrop->drawBlit = false;
    return backdrop;
}

// A copy 100 wide with a gap of 20 at screen x 50 on a 1280 wide view: 12 copies from -70 in
// steps of 120; moving the sprite by one step gives the same copies.
TEST_F(Backdrop, CopiesFillTheViewFromTheSpritesPosition) {
    camera = rt::make<OrbCamera>(0, 0, 1280, 720);
    OrbCamera::_defaultCameras->items = {rt::Value(camera)};
    std::vector<double> expected;
    for (int i = 0; i < 12; ++i) expected.push_back(-70 + 120 * i);
    for (double x : {50.0, 170.0, -70.0}) {
        auto backdrop = strip(100, OrbAxes::X, 20);
        backdrop->setPosition(x, 300);
        backdrop->draw();
        EXPECT_EQ(quadXs(*camera), expected) << x;
        camera->clearDrawStack();
    }
    // Off the view vertically a row along X is not drawn; XY is always on screen.
    auto below = strip(100, OrbAxes::X, 20);
    below->setPosition(50, 800);
    EXPECT_FALSE(below->isOnScreen(camera));
    below->draw();
    EXPECT_TRUE(quadXs(*camera).empty());
    below->repeatAxes = OrbAxes::XY;
    EXPECT_TRUE(below->isOnScreen(camera));
    // A zero or negative scale draws nothing.
    for (double s : {0.0, -1.0}) {
        auto flat = strip(100, OrbAxes::XY, 0);
        flat->scale->set(1, s);
        flat->draw();
        EXPECT_TRUE(quadXs(*camera).empty()) << s;
    }
}

// Read back from the GL: a 4 × 2 picture, left half red, right half blue, with a gap of 2
// repeats every 6 pixels across the whole row.
TEST_F(Backdrop, RepetitionOnScreen) {
    window();
    auto bitmap = rt::make<platform::BitmapData>(4, 2, true, 0xFFFF0000);
    bitmap->fillRect({2, 0, 2, 2}, 0xFF0000FF);
    auto backdrop = rt::make<OrbBackdrop>(rt::Value(bitmap), OrbAxes::X, 2);
    backdrop->drawBlit = false;
    backdrop->setPosition(3, 10);
    backdrop->draw();
    auto frame = rendered();
    const uint32_t colours[] = {0xFFFF0000, 0xFFFF0000, 0xFF0000FF, 0xFF0000FF, 0xFF000000, 0xFF000000};
    for (int x = 0; x < 64; ++x) EXPECT_EQ(frame->getPixel32(x, 11), colours[((x - 3) % 6 + 6) % 6]) << x;
    EXPECT_EQ(frame->getPixel32(10, 12), 0xFF000000u);
}

// The pre-rendered block for a 1280 wide view and a step of 120, by blit mode; it is built
// again only when what shapes it changes.
TEST_F(Backdrop, PreRenderedBlockSizes) {
    camera = rt::make<OrbCamera>(0, 0, 1280, 720);
    OrbCamera::_defaultCameras->items = {rt::Value(camera)};
    struct Case {
        rt::Value mode;
        int32_t width;
    };
    const Case cases[] = {
        {BackdropBlitMode::AUTO(), 1440},          {BackdropBlitMode::MAX_TILES(4), 480},
        {BackdropBlitMode::MAX_TILES(1), 120},     {BackdropBlitMode::SPLIT(2), 840},
        {BackdropBlitMode::SPLIT(1), 1440},        {BackdropBlitMode::MAX_TILES_XY(3, 1), 360},
        {BackdropBlitMode::MAX_TILES(-4), 120},
    };
    for (const Case& c : cases) {
        auto backdrop = strip(100, OrbAxes::X, 20);
        backdrop->drawBlit = true;
        backdrop->blitMode = c.mode;
        backdrop->setPosition(50, 300);
        backdrop->draw();
        ASSERT_NE(backdrop->_blitGraphic, nullptr);
        EXPECT_EQ(backdrop->_blitGraphic->width, c.width) << c.mode.toString();
        EXPECT_EQ(backdrop->_blitGraphic->height, 10);
        camera->clearDrawStack();
    }
    auto backdrop = strip(100, OrbAxes::X, 20);
    backdrop->drawBlit = true;
    backdrop->draw();
    const rt::Ref<OrbGraphic> block = backdrop->_blitGraphic;
    EXPECT_EQ(block->bitmap->getPixel32(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(block->bitmap->getPixel32(105, 0), 0u);
    backdrop->set_alpha(0.5);
    backdrop->draw();
    EXPECT_TRUE(backdrop->matchPrevDrawParams(12, 1));
    EXPECT_EQ(backdrop->_blitGraphic, block);
    backdrop->spacing->set(40, 0);
    backdrop->draw();
    EXPECT_FALSE(backdrop->matchPrevDrawParams(12, 1));
    EXPECT_NE(backdrop->_blitGraphic, block);
    EXPECT_EQ(backdrop->_blitGraphic->width, 140 * 11);
    const rt::Value params = rt::getProperty(rt::Value(backdrop), "_prevDrawParams");
    EXPECT_EQ(rt::getField(params, "tilesX"), rt::Value(11));
    EXPECT_EQ(rt::getField(params, "spacingX"), rt::Value(40.0));
    // Forgetting the counts makes the next draw build the block again.
    rt::setField(params, "tilesX", rt::Value(-1));
    rt::setProperty(rt::Value(backdrop), "_prevDrawParams", params);
    const rt::Ref<OrbGraphic> rebuilt = backdrop->_blitGraphic;
    rebuilt->bitmap->fillRect(rebuilt->bitmap->rect(), 0);
    backdrop->draw();
    EXPECT_NE(rebuilt->bitmap->getPixel32(0, 0) >> 24, 0u);
}

// Tile counts from a script's numbers (a tile of no size, a view without end) stay in the
// integers and never exceed the view's pixels for tiles under a pixel; a block of tiles of no
// size is built without drawing.
TEST_F(Backdrop, TileCountsOfNoSizeOrNoEndStayInTheIntegers) {
    struct Case {
        rt::Value mode;
        double view, tile;
        int32_t tiles;
    };
    const double endless = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {BackdropBlitMode::AUTO(), 1280, 120, 12},           {BackdropBlitMode::AUTO(), 1280, 0, 1281},
        {BackdropBlitMode::AUTO(), 1280, 0.25, 1281},        {BackdropBlitMode::AUTO(), endless, 120, INT32_MAX},
        {BackdropBlitMode::AUTO(), std::nan(""), 120, 1},    {BackdropBlitMode::AUTO(), 1280, std::nan(""), 1},
        {BackdropBlitMode::SPLIT(2), 1280, 0, 641},          {BackdropBlitMode::MAX_TILES(4), endless, 120, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BackdropBlitMode::tiles(c.mode, false, c.view, c.tile), c.tiles) << c.view << " " << c.tile;

    camera = rt::make<OrbCamera>(0, 0, 1280, 720);
    OrbCamera::_defaultCameras->items = {rt::Value(camera)};
    auto backdrop = strip(100, OrbAxes::X, 20);
    backdrop->drawBlit = true;
    backdrop->scale->set(0, 1);
    EXPECT_NO_THROW(backdrop->regenGraphic(camera));
}

// Copies far under a pixel, from a script's scale or zoom, would ask for billions of quads or
// block tiles; one draw lays out at most kMaxCopies, and a block holds at most as many tiles.
TEST_F(Backdrop, CopiesFarUnderAPixelAreBounded) {
    camera = rt::make<OrbCamera>(0, 0, 1280, 720);
    OrbCamera::_defaultCameras->items = {rt::Value(camera)};
    struct Case {
        double zoom, scale;
        bool drawBlit;
    };
    const Case cases[] = {{1, 1e-8, false}, {1e-300, 1e-8, false}, {1e-300, 1e-8, true}, {1e-300, 1, false}};
    for (const Case& c : cases) {
        auto backdrop = strip(100, OrbAxes::XY, 20);
        backdrop->drawBlit = c.drawBlit;
        rt::setProperty(rt::Value(camera), "zoom", c.zoom);
        rt::callMethod(rt::Value(backdrop->scale), "set", std::vector<rt::Value>{c.scale, c.scale});
        backdrop->draw();
        EXPECT_EQ(quadXs(*camera).size(), size_t(OrbBackdrop::kMaxCopies)) << c.zoom << " " << c.scale;
        if (c.drawBlit) {
            const rt::Value params = rt::getProperty(rt::Value(backdrop), "_prevDrawParams");
            EXPECT_EQ(rt::getField(params, "tilesX").toInt(), OrbBackdrop::kMaxCopies);
            EXPECT_EQ(rt::getField(params, "tilesY").toInt(), 1);
        }
        camera->clearDrawStack();
    }
    // Counts within the bound are kept; past it the rows give way to the columns.
    int32_t x = 2000, y = 2000;
    OrbBackdrop::boundCopies(x, y);
    EXPECT_EQ(std::pair(x, y), std::pair(2000, OrbBackdrop::kMaxCopies / 2000));
    x = 12, y = 7;
    OrbBackdrop::boundCopies(x, y);
    EXPECT_EQ(std::pair(x, y), std::pair(12, 7));
}

// A backdrop without a picture or a camera, drawn by name as a script may, draws nothing.
TEST_F(Backdrop, ADrawWithoutAPictureDrawsNothing) {
    const rt::Value backdrop = rt::deref(rt::ClassInfo::byName("orb.addons.display.OrbBackdrop")).construct({});
    for (const char* draw : {"drawSimple", "drawComplex"})
        EXPECT_NO_THROW(rt::callMethod(backdrop, draw, std::vector<rt::Value>{rt::Value(OrbG::camera)})) << draw;
    rt::callMethod(backdrop, "loadGraphic", std::vector<rt::Value>{rt::Value(rt::make<platform::BitmapData>(4, 4))});
    for (const char* draw : {"drawSimple", "drawComplex"})
        EXPECT_NO_THROW(rt::callMethod(backdrop, draw, std::vector<rt::Value>{rt::Value()})) << draw;
    rt::callMethod(backdrop, "destroy", {});
}

TEST(OrbBackdrop, WrapFunctions) {
    EXPECT_EQ(OrbBackdrop::modMin(150, 120, 0), 30);
    EXPECT_EQ(OrbBackdrop::modMin(-250, 120, 0), 110);
    EXPECT_EQ(OrbBackdrop::modMax(50, 120, 1280), 1250);
    EXPECT_EQ(OrbBackdrop::modMax(1280, 120, 1280), 1280);
}

}  // namespace
