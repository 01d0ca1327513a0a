#include "../platform/GlFixture.h"
#include "MenuGame.h"
#include "states/MainMenuState.h"

namespace {

// The title screen and the main menu drawn into the window and read back: pictures stand where
// the screens place them.
class MenuScreenshotTest : public MenuGame {
protected:
    // The colour of the window pixel that shows a point of the game.
    uint32_t pixelAt(double x, double y) {
        const rt::Ref<platform::BitmapData> frame = app->readFrame();
        const double fit = std::min(double(app->stage().stageWidth()) / gameWidth, double(app->stage().stageHeight()) / gameHeight);
        return frame->getPixel32(static_cast<int>(game->x + x * fit), static_cast<int>(game->y + y * fit));
    }
};

TEST_F(MenuScreenshotTest, TheSplashIsCentredOnABlackScreen) {
    picture("Unity", 0xFFE02020, 400);
    auto title = enter(rt::make<TitleState>());
    // One second of fade-in, then the splash holds.
    for (int i = 0; i < 90; ++i) step();
    ASSERT_TRUE(title->unitySplash);
    EXPECT_TRUE(colorNear(pixelAt(640, 360), 0xFFE02020, 8));
    EXPECT_TRUE(colorNear(pixelAt(1200, 60), 0xFF000000, 8));
    EXPECT_TRUE(colorNear(pixelAt(100, 660), 0xFF000000, 8));
}

TEST_F(MenuScreenshotTest, TheMenuItemsStandOnTheLeftWithTheFirstHighlighted) {
    for (const char* item : {"Menu_Freeplay", "Menu_Settings", "Menu_Credits", "Menu_Gallery"})
        png(std::string("mods/images/Hollowtinkers_Menu/New/") + item + ".png", 0xFF20C040, 200);
    enter(rt::make<MainMenuState>());
    ASSERT_NE(reach<MainMenuState>(), nullptr);
    pointAt(1270, 710);
    step();
    // Items: 150 pixels wide at rest, x 80, one every 110 pixels from y 220; the first at full
    // alpha, the others at 0.6 over the black camera.
    EXPECT_TRUE(colorNear(pixelAt(150, 280), 0xFF20C040, 12));
    EXPECT_TRUE(colorNear(pixelAt(150, 400), 0xFF137326, 12));
    EXPECT_TRUE(colorNear(pixelAt(150, 620), 0xFF137326, 12));
    EXPECT_TRUE(colorNear(pixelAt(900, 300), 0xFF000000, 8));
}

}  // namespace
