#include <memory>

#include "../orb/GameTeardown.h"
#include "../orb/ManualWindow.h"
#include "../platform/GlFixture.h"
#include "ObjectsFixture.h"
#include "backend/Achievements.h"
#include "objects/AchievementPopup.h"
#include "orb/OrbGame.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "runtime/Record.h"

namespace {

// A game of 64 × 48 in a window of the given size whose clock moves only by `frame`.
class AchievementPopupTest : public ObjectsFixture {
protected:
    void TearDown() override {
        // Pop-ups still showing go with the game.
        Achievements::_popups = rt::make<rt::Array>();
        Achievements::achievements = rt::make<rt::StringMap>();
        if (game) endGame();
        game = nullptr;
        app.reset();
        ObjectsFixture::TearDown();
    }

    void start(int32_t windowWidth = 64, int32_t windowHeight = 48, int32_t gameWidth = 64, int32_t gameHeight = 48) {
        app = manualWindow(windowWidth, windowHeight, &clock);
        game = rt::make<OrbGame>(gameWidth, gameHeight, rt::Value(), 60, 60, true);
        app->root().addChild(game);
        Achievements::_popups = rt::make<rt::Array>();
        Achievements::achievements = rt::make<rt::StringMap>();
        auto record = rt::make<rt::Record>();
        record->set("name", "First Steps");
        record->set("description", "Start the game.");
        Achievements::createAchievement("first", rt::Value(record));
        frame(0);
    }

    // One platform frame `ms` milliseconds after the last.
    void frame(double ms = 100) {
        clock->advance(ms);
        app->stage().broadcastEvent(rt::make<platform::Event>(platform::Event::ENTER_FRAME));
    }

    AchievementPopup* popup(int32_t index) const { return Achievements::_popups->get(index).as<AchievementPopup>(); }

    std::unique_ptr<platform::Application> app;
    platform::ManualClock* clock = nullptr;
    rt::Ref<OrbGame> game;
};

TEST_F(AchievementPopupTest, StartingAPopupPutsItAboveTheWindowOnTheGame) {
    start();
    Achievements::startPopup("first");
    ASSERT_EQ(Achievements::_popups->length(), 1);
    AchievementPopup* shown = popup(0);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(game->contains(shown));
    EXPECT_DOUBLE_EQ(shown->lastScale, 1);
    EXPECT_DOUBLE_EQ(shown->x, 20);
    EXPECT_DOUBLE_EQ(shown->y, -130);
    EXPECT_DOUBLE_EQ(shown->intendedY, 20);
    EXPECT_TRUE(shown->onFinish.isNull());
    // Name and description, each rendered once and kept as a copy.
    EXPECT_EQ(shown->bitmaps->length(), 2);
    EXPECT_TRUE(Achievements::get_showingPopups());

    // A newer pop-up pushes the older one 150 down.
    Achievements::startPopup("first");
    EXPECT_DOUBLE_EQ(shown->intendedY, 170);
    EXPECT_DOUBLE_EQ(popup(1)->intendedY, 20);
    for (int i = 0; i < 15; ++i) frame();
    EXPECT_NEAR(shown->y, 170, 0.5);
    EXPECT_NEAR(popup(1)->y, 20, 0.5);
}

// Mended: the end callback given to startPopup runs, once, when the pop-up has left.
TEST_F(AchievementPopupTest, ThePopupRestsLeavesAndCallsItsEndCallbackOnce) {
    start();
    int calls = 0;
    Achievements::startPopup("first", counter(calls));
    const rt::Ref<AchievementPopup> shown(popup(0));
    ASSERT_TRUE(shown);

    frame();  // the first frame only takes the time
    EXPECT_DOUBLE_EQ(shown->countedTime, 0);
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_DOUBLE_EQ(shown->lerpTime, 1);
    EXPECT_NEAR(shown->y, 20, 0.5);

    // A stalled frame counts for nothing.
    const double counted = shown->countedTime;
    frame(600);
    EXPECT_DOUBLE_EQ(shown->countedTime, counted);

    int frames = 0;
    while (game->contains(shown.get()) && frames < 200) {
        frame();
        ++frames;
    }
    EXPECT_FALSE(game->contains(shown.get()));
    // About 20 more frames of rest, then 16 up at two screen heights a second from y 20 to -130.
    EXPECT_GE(frames, 30);
    EXPECT_LE(frames, 40);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Achievements::_popups->length(), 0);
    EXPECT_FALSE(shown->bitmaps);
    EXPECT_TRUE(shown->onFinish.isNull());

    shown->destroy();
    frame();
    EXPECT_EQ(calls, 1);
}

TEST_F(AchievementPopupTest, ThePanelFollowsTheWindowsHeight) {
    start(128, 96);
    auto shown = rt::make<AchievementPopup>("first");
    EXPECT_DOUBLE_EQ(shown->lastScale, 2);
    EXPECT_DOUBLE_EQ(shown->scaleX, 2);
    EXPECT_DOUBLE_EQ(shown->x, 40);
    EXPECT_DOUBLE_EQ(shown->y, -260);

    app->stage().setWindowSize(64, 48);
    app->stage().dispatchEvent(rt::make<platform::Event>(platform::Event::RESIZE));
    EXPECT_DOUBLE_EQ(shown->lastScale, 1);
    EXPECT_DOUBLE_EQ(shown->scaleY, 1);
    EXPECT_DOUBLE_EQ(shown->x, 20);
    EXPECT_DOUBLE_EQ(shown->y, -130);

    // Destroyed, it no longer listens to the stage.
    shown->destroy();
    app->stage().setWindowSize(128, 96);
    app->stage().dispatchEvent(rt::make<platform::Event>(platform::Event::RESIZE));
    EXPECT_DOUBLE_EQ(shown->lastScale, 1);
}

TEST_F(AchievementPopupTest, ThePixelIconWinsAndIsDrawnUnsmoothed) {
    start();
    png("mods/images/achievements/first.png", 0xFFFF0000, 4);
    png("mods/images/achievements/first-pixel.png", 0xFF00FF00, 8);
    auto shown = rt::make<AchievementPopup>("first");
    const auto& fills = shown->graphics()->fills();
    ASSERT_GE(fills.size(), 2u);
    EXPECT_EQ(fills[1].kind, platform::Graphics::FillKind::Bitmap);
    EXPECT_EQ(fills[1].bitmap->width(), 8);
    EXPECT_FALSE(fills[1].smooth);
    EXPECT_DOUBLE_EQ(fills[1].matrix.a, 100.0 / 8);
    EXPECT_DOUBLE_EQ(fills[1].matrix.tx, 15);

    // Without an icon of its own an unknown id shows "unknownMod"; without that, no icon.
    png("mods/images/unknownMod.png", 0xFF0000FF, 2);
    auto unknown = rt::make<AchievementPopup>("nothing");
    EXPECT_EQ(unknown->graphics()->fills()[1].bitmap->width(), 2);
    EXPECT_TRUE(unknown->graphics()->fills()[1].smooth);
    EXPECT_EQ(unknown->bitmaps->length(), 2);
    shown->destroy();
    unknown->destroy();
}

// Drawn in the window, the icon box shows the icon's picture while the pop-up shows: when the
// icon was loaded for it, when an earlier screen left it on the graphics card, and when the next
// screen frees the images it does not use, as every menu does as it opens.
TEST_F(AchievementPopupTest, TheIconBoxShowsTheIconInTheWindow) {
    enum class Before { Nothing, CachedOnTheGraphicsCard };
    enum class After { Nothing, ImagesFreed };
    struct Case {
        const char* name;
        Before before;
        After after;
    };
    const Case cases[] = {
        {"loaded for the pop-up", Before::Nothing, After::Nothing},
        {"cached on the graphics card before", Before::CachedOnTheGraphicsCard, After::Nothing},
        {"freed by the next screen", Before::Nothing, After::ImagesFreed},
        {"on the graphics card, then freed", Before::CachedOnTheGraphicsCard, After::ImagesFreed},
    };
    start(640, 360, 640, 360);
    png("mods/images/achievements/first.png", 0xFFFF0000, 8);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearCaches();
        ClientPrefs::data->cacheOnGPU = c.before == Before::CachedOnTheGraphicsCard;
        if (c.before == Before::CachedOnTheGraphicsCard) ASSERT_TRUE(Paths::image("achievements/first")->bitmap->onGpuOnly());
        Achievements::startPopup("first");
        if (c.after == After::ImagesFreed) {
            Paths::clearStoredMemory();
            Paths::clearUnusedMemory();
        }
        for (int i = 0; i < 12; ++i) frame();
        ASSERT_NEAR(popup(0)->y, 20, 0.5);
        app->runFrame();
        // The icon box spans (15, 15) to (125, 125) of the panel, which rests at (20, 20).
        const uint32_t centre = app->readFrame()->getPixel32(20 + 65, 20 + 65);
        EXPECT_TRUE(colorNear(centre, 0xFFFF0000, 8)) << std::hex << centre;
        popup(0)->destroy();
    }
}

}  // namespace
