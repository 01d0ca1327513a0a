#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <utility>

#include "../GameTeardown.h"
#include "orb/OrbG.h"
#include "orb/OrbGame.h"
#include "orb/OrbObject.h"
#include "orb/OrbSprite.h"
#include "orb/OrbState.h"
#include "platform/app/Application.h"
#include "platform/app/ManualClock.h"
#include "runtime/Function.h"

namespace {

bool near(uint32_t got, uint32_t expected) {
    for (int shift : {0, 8, 16, 24})
        if (std::abs(int((got >> shift) & 0xFF) - int((expected >> shift) & 0xFF)) > 3) return false;
    return true;
}

// A game in a window that was asked for no GL context, stepped by hand; the tile path is back
// for the tests that follow.
class SoftwareGame : public ::testing::Test {
protected:
    void SetUp() override {
        platform::WindowAttributes attributes;
        attributes.width = 64;
        attributes.height = 48;
        attributes.context.hardware = false;
        app = std::make_unique<platform::Application>(attributes, std::make_unique<platform::ManualClock>());
        game = rt::make<OrbGame>(64, 48, InitialState(), 60, 60, true);
        game->getTimer = rt::Value(rt::makeFunction("now", 0, [this](std::span<const rt::Value>) { return rt::Value(now); }));
        app->root().addChild(game);
        step();  // the first frame starts the game
    }
    void TearDown() override {
        endGame();
        OrbG::renderTile = true;
        OrbG::renderBlit = false;
        OrbObject::defaultPixelPerfectPosition = false;
    }
    void step() {
        now += 17;
        game->_accumulator = 0;
        game->onEnterFrame();
    }

    std::unique_ptr<platform::Application> app;
    rt::Ref<OrbGame> game;
    double now = 0;
};

}  // namespace

// Without a hardware context the engine blits: cameras draw into their buffers, and the frame
// reaches the window's surface through the CPU-drawn stage.
TEST_F(SoftwareGame, BlitsAFrameIntoTheWindowSurface) {
    EXPECT_TRUE(OrbG::renderBlit);
    EXPECT_FALSE(OrbG::renderTile);
    EXPECT_EQ(OrbG::renderMethod.toString(), "BLITTING");
    EXPECT_TRUE(OrbObject::defaultPixelPerfectPosition);
    ASSERT_TRUE(OrbG::camera);
    EXPECT_TRUE(OrbG::camera->buffer);
    EXPECT_FALSE(OrbG::camera->canvas);

    auto sprite = rt::make<OrbSprite>(30, 32);
    sprite->makeGraphic(8, 6, 0xFFFF0000, true);
    sprite->scale->set(2, 1);  // drawn through drawPixels; an unscaled one would be copied
    game->_state->add(sprite.get());
    OrbG::camera->flash(0x400000FF, 1);  // blue at a quarter
    step();

    const rt::Ref<platform::BitmapData> frame = app->readFrame();
    ASSERT_TRUE(frame);
    // The sprite, doubled across about its centre, covers 26 .. 42 across and 32 .. 38 down, under the flash.
    for (auto [x, y] : {std::pair{26, 32}, {41, 37}}) EXPECT_TRUE(near(frame->getPixel32(x, y), 0xFFC1003E)) << x << " " << std::hex << frame->getPixel32(x, y);
    for (auto [x, y] : {std::pair{25, 32}, {42, 37}, {50, 10}}) EXPECT_TRUE(near(frame->getPixel32(x, y), 0xFF00003E)) << x << " " << std::hex << frame->getPixel32(x, y);
}
