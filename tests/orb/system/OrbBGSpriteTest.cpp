/*
 * Checks the one-pixel sprites that paint the background of a state or sub-state. The first test
 * reads finished frames: start() puts a game with a coloured state on a 64 by 48 window, and
 * drawFrame() moves the fixture's clock, runs one frame and returns a pixel of it. The second
 * needs no game; it draws a sprite straight to hand-made cameras and looks at what lands on their
 * draw stacks.
 */
#include <gtest/gtest.h>

#include "../GameTeardown.h"
#include "../ManualWindow.h"
#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/OrbGame.h"
#include "orb/OrbSubState.h"
#include "orb/system/OrbBGSprite.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"

namespace {

class OrbBGSpriteTest : public ::testing::Test {
protected:
    void SetUp() override { app = manualWindow(64, 48); }
    void TearDown() override {
        endGame();
        OrbG::bitmap->reset();
    }

    // A game with an empty state of the colour, drawn once.
    rt::Ref<OrbGame> start(uint32_t stateColor) {
        auto game = rt::make<OrbGame>(64, 48, rt::Value(), 60, 60, true);
        // The closure holds the fixture, so the game sees each later change of `now` as its own
        // time.
        game->getTimer = rt::Value(rt::makeFunction("now", 0, [this](std::span<const rt::Value>) { return rt::Value(now); }));
        app->root().addChild(game);
        game->_state->set_bgColor(stateColor);
        return game;
    }
    uint32_t drawFrame(OrbGame& game) {
        // 17 ms is just over the 16.67 ms of a frame at 60 per second.
        now += 17;
        game.onEnterFrame();
        return app->readFrame()->getPixel32(32, 24);
    }

    std::unique_ptr<platform::Application> app;
    int32_t now = 0;
};

TEST_F(OrbBGSpriteTest, SubStateBackgroundCoversTheCameraOverItsParent) {
    struct Case {
        uint32_t background;
        uint32_t expected;  // over the state's opaque blue
    };
    // The last row blends by hand: alpha 0x80 is 128/255, so red gives 128 (0x80) and the blue
    // below keeps 127 (0x7F).
    const Case cases[] = {
        {0xFFFF0000, 0xFFFF0000},
        {0x00FF0000, 0xFF0000FF},  // transparent: the parent shows
        {0x80FF0000, 0xFF80007F},
    };
    auto game = start(0xFF0000FF);
    auto subState = rt::make<OrbSubState>(0xFF00FF00);
    game->_state->openSubState(subState);
    drawFrame(*game);
    EXPECT_EQ(drawFrame(*game), 0xFF00FF00u);
    for (const Case& c : cases) {
        subState->set_bgColor(c.background);
        const uint32_t got = drawFrame(*game);
        // Channels are compared one by one, because blending may round by a step and a step in red
        // would be 65536 in the whole number.
        for (int shift : {0, 8, 16, 24})
            EXPECT_NEAR(int((got >> shift) & 0xFF), int((c.expected >> shift) & 0xFF), 2) << std::hex << c.background;
    }
    EXPECT_EQ(rt::make<OrbSubState>()->_bgSprite->get_pixels()->getPixel32(0, 0), 0u);
}

TEST_F(OrbBGSpriteTest, EachSpriteHasItsOwnPixelStretchedOverVisibleCameras) {
    OrbG::renderTile = true;
    OrbG::renderBlit = false;
    // With the cache empty the first sprite gets the plain key "bg_graphic_"; the second then has
    // to take another.
    OrbG::bitmap->reset();
    auto first = rt::make<OrbBGSprite>(), second = rt::make<OrbBGSprite>();
    EXPECT_EQ(first->graphic->key, "bg_graphic_");
    EXPECT_NE(second->graphic->key, first->graphic->key);
    first->get_pixels()->setPixel32(0, 0, 0xFF123456);
    EXPECT_EQ(second->get_pixels()->getPixel32(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(first->scrollFactor->x, 0);

    auto zoomed = rt::make<OrbCamera>(0, 0, 1280, 720), hidden = rt::make<OrbCamera>(0, 0, 64, 48),
         gone = rt::make<OrbCamera>(0, 0, 64, 48);
    zoomed->viewMarginX = 40;
    zoomed->viewMarginY = 30;
    hidden->visible = false;
    gone->exists = false;
    auto cameras = rt::make<rt::Array>();
    // The hidden camera comes first, so skipping it must not end the loop before the visible one.
    for (const auto& camera : {hidden, zoomed, gone}) cameras->items.push_back(rt::Value(camera));
    first->set_cameras(cameras);
    first->draw();
    EXPECT_FALSE(hidden->_headOfDrawStack);
    EXPECT_FALSE(gone->_headOfDrawStack);
    const auto& transforms = zoomed->_headTiles->transforms;
    // One pixel scaled to the visible part: 1280 - 2 * 40 = 1200 by 720 - 2 * 30 = 660.
    EXPECT_EQ(transforms, (std::vector<double>{1200, 0, 0, 660, 0, 0}));
    // Emptied so that the next check on this camera tells of the second draw alone.
    zoomed->clearDrawStack();

    first->set_cameras(rt::make<rt::Array>());
    first->draw();
    EXPECT_FALSE(zoomed->_headOfDrawStack);

    // This reference keeps the graphic alive past destroy(), so its state can still be asked.
    const auto graphic = first->graphic;
    first->destroy();
    EXPECT_TRUE(graphic->get_isDestroyed());
    EXPECT_FALSE(OrbG::bitmap->checkCache("bg_graphic_"));
}

}  // namespace
