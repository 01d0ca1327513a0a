#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../GameTeardown.h"
#include "../ManualWindow.h"
#include "../SilentAudio.h"
#include "orb/OrbG.h"
#include "orb/OrbGame.h"
#include "orb/OrbIntroSplash.h"
#include "orb/system/OrbSplash.h"
#include "orb/system/assets/AssetDisplayFontsNokiafc22Ttf.h"
#include "orb/system/frontEnds/SignalFrontEnd.h"
#include "platform/assets/Assets.h"
#include "platform/text/Font.h"
#include "runtime/Error.h"
#include "runtime/Function.h"

using platform::Assets;

namespace {

// A game on a small offscreen window, created with the splash in front of its first state; the
// game's timer reads `now`.
class OrbSplashTest : public ::testing::Test {
protected:
    void SetUp() override {
        useSilentAudio();
        platform::Font::registerFont(rt::make<AssetDisplayFontsNokiafc22Ttf>());
        app = manualWindow(64, 48);
        ASSERT_TRUE(Assets::loadLibrary("default", std::string(BUILD_OUTPUT_DIR) + "/manifest/default.json"));
        OrbG::signals->postGameStart->add(rt::Value(rt::makeFunction("started", 0, [this](std::span<const rt::Value>) {
            ++gameStarts;
            return rt::Value();
        })));
    }
    void TearDown() override {
        OrbSplash::muted = false;
        OrbG::signals->postGameStart->removeAll();
        endGame();
        Assets::unloadLibrary("default");
    }

    void start() {
        game = rt::make<OrbGame>(64, 48, InitialState(rt::Value(static_cast<const rt::Object*>(firstClass()))));
        game->getTimer = rt::Value(rt::makeFunction("now", 0, [this](std::span<const rt::Value>) { return rt::Value(now); }));
        app->root().addChild(game);
    }
    void frame(double ms) {
        now += ms;
        game->onEnterFrame();
    }
    OrbSplash* splash() const { return dynamic_cast<OrbSplash*>(game->_state.get()); }
    static const rt::ClassInfo* firstClass();

    std::unique_ptr<platform::Application> app;
    rt::Ref<OrbGame> game;
    double now = 0;
    int gameStarts = 0;
};

class FirstStateClass : public OrbState {
    RT_CLASS(FirstStateClass);
};

RT_REFLECT(FirstStateClass, "tests.FirstStateClass", OrbState) {
    r.construct([](rt::Args) { return rt::make<FirstStateClass>(); });
}

const rt::ClassInfo* OrbSplashTest::firstClass() { return FirstStateClass::staticClass(); }

constexpr uint32_t kPieces[] = {0x00B922, 0xFFC132, 0xF5274E, 0x3641FF, 0x04CDFB};

}  // namespace

// The pieces appear at 0.041, 0.184, 0.334, 0.495 and 0.636 s, each in its colour, and the name
// takes the newest piece's colour; then both fade over 3 s and the game goes on to its first
// state, which starts the game.
TEST_F(OrbSplashTest, TimelineFadeAndHandOver) {
    // The cameras' background before the splash, restored exactly by its outro.
    constexpr uint32_t kBackground = 0xFF336699;
    OrbG::signals->preStateCreate->add(rt::Value(rt::makeFunction("paint", 1, [](std::span<const rt::Value>) {
        OrbG::cameras->set_bgColor(kBackground);
        return rt::Value();
    })));
    start();
    OrbG::signals->preStateCreate->removeAll();
    OrbSplash* shown = splash();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(dynamic_cast<OrbIntroSplash*>(shown));
    EXPECT_EQ(gameStarts, 0);
    EXPECT_EQ(OrbG::cameras->get_bgColor(), 0xFF000000u);
    EXPECT_FALSE(OrbG::fixedTimestep);
    EXPECT_FALSE(OrbG::autoPause);
    EXPECT_FALSE(OrbG::keys->enabled);
    ASSERT_EQ(shown->_sprite->parent(), OrbG::get_stage());
    EXPECT_EQ(shown->_text->parent(), OrbG::get_stage());
    EXPECT_EQ(shown->_text->text(), "Orb Engine");
    EXPECT_EQ(shown->_text->textColor(), 0xFFFFFFu);
    EXPECT_EQ(shown->_sprite->x, 32);
    EXPECT_EQ(shown->_sprite->y, 4);
    EXPECT_EQ(shown->_text->y, 84);
    EXPECT_EQ(shown->_text->fieldWidth(), 64);

    struct Case {
        int ms;        // time since the splash began, in 10 ms frames
        size_t drawn;  // pieces on the emblem after that frame
    };
    const Case cases[] = {{40, 0}, {50, 1}, {180, 1}, {190, 2}, {330, 2}, {340, 3},
                          {490, 3}, {500, 4}, {630, 4}, {640, 5}};
    const auto& commands = shown->_gfx->commands();
    int at = 0;
    for (const Case& c : cases) {
        while (at < c.ms) frame(10), at += 10;
        ASSERT_EQ(commands.size(), c.drawn) << c.ms;
        if (c.drawn == 0) continue;
        EXPECT_EQ(shown->_gfx->fills()[commands.back().fill].argb, 0xFF000000u | kPieces[c.drawn - 1]) << c.ms;
        EXPECT_EQ(shown->_text->textColor(), kPieces[c.drawn - 1]) << c.ms;
    }
    // No sixth step: a further call finds no painter and changes nothing.
    EXPECT_THROW(shown->timerCallback(), rt::Error);
    EXPECT_EQ(shown->_curPart, 5);
    EXPECT_EQ(commands.size(), 5u);

    frame(100);
    EXPECT_GT(shown->_sprite->alpha(), 0);
    EXPECT_LT(shown->_sprite->alpha(), 1);
    EXPECT_EQ(shown->_text->alpha(), shown->_sprite->alpha());
    rt::Ref<platform::Sprite> emblem = shown->_sprite;
    int fadeSteps = 1;
    while (emblem->parent() && fadeSteps < 40) frame(100), ++fadeSteps;
    EXPECT_NEAR(fadeSteps, 30, 1);  // 3 s of 0.1 s steps
    EXPECT_EQ(game->_state.get(), shown);
    EXPECT_EQ(emblem->parent(), nullptr);
    EXPECT_EQ(OrbG::cameras->get_bgColor(), kBackground);
    frame(100);
    EXPECT_TRUE(dynamic_cast<FirstStateClass*>(game->_state.get()));
    EXPECT_EQ(gameStarts, 1);
    EXPECT_TRUE(OrbG::fixedTimestep);
    EXPECT_TRUE(OrbG::autoPause);
    EXPECT_TRUE(OrbG::keys->enabled);

    // A second reset goes straight to the first state.
    OrbG::resetGame();
    frame(1000.0 / 60);
    EXPECT_TRUE(dynamic_cast<FirstStateClass*>(game->_state.get()));
    EXPECT_EQ(gameStarts, 2);
}

// The jingle is loaded and played from the sound front end, unless the splash is muted; the
// animation is the same either way.
class OrbSplashJingleTest : public OrbSplashTest, public ::testing::WithParamInterface<bool> {};

TEST_P(OrbSplashJingleTest, JingleUnlessMuted) {
    const bool muted = GetParam();
    OrbSplash::muted = muted;
    start();
    const auto& sounds = OrbG::sound->list;
    ASSERT_EQ(sounds->length, muted ? 0 : 1);
    if (!muted) {
        EXPECT_TRUE(sounds->member(0)->get_playing());
        EXPECT_GT(sounds->member(0)->get_length(), 2000);
    }
    for (int i = 0; i < 64; ++i) frame(10);
    EXPECT_EQ(splash()->_gfx->commands().size(), 5u);
}

INSTANTIATE_TEST_SUITE_P(MutedOrNot, OrbSplashJingleTest, ::testing::Bool());

// A game reset while the splash runs switches away without the outro; the keyboard, the stepping
// and the stage are restored all the same.
TEST_F(OrbSplashTest, ResetDuringTheSplashRestoresWhatItChanged) {
    start();
    rt::Ref<platform::Sprite> emblem = splash()->_sprite;
    frame(100);
    OrbG::resetGame();
    frame(100);
    EXPECT_TRUE(dynamic_cast<FirstStateClass*>(game->_state.get()));
    EXPECT_EQ(emblem->parent(), nullptr);
    EXPECT_TRUE(OrbG::keys->enabled);
    EXPECT_TRUE(OrbG::fixedTimestep);
}
