#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../ManualWindow.h"
#include "orb/system/OrbPreloader.h"
#include "platform/assets/Assets.h"
#include "platform/assets/Preloader.h"
#include "platform/events/ProgressEvent.h"

namespace {

// Notes the percent of every update.
class WatchedPreloader : public OrbPreloader {
public:
    using OrbPreloader::OrbPreloader;
    void update(double percent) override {
        shown.push_back(percent);
        OrbPreloader::update(percent);
    }
    std::vector<double> shown;
};

// The program's window size on a manual clock, with the platform preloader loading "default"
// while the engine's preloader is on the stage.
class OrbPreloaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        app = manualWindow(1280, 720, &clock);
    }
    void TearDown() override { platform::Assets::unloadLibrary("default"); }

    // Starts loading with the preloader on the stage; `goneOn` counts the program's go-ahead.
    // With `shown`, a first frame shows the screen.
    std::unique_ptr<platform::Preloader> load(const rt::Ref<WatchedPreloader>& display, bool shown = false) {
        auto preloader = std::make_unique<platform::Preloader>(display);
        preloader->addLibraryName("default", std::string(BUILD_OUTPUT_DIR) + "/manifest/default.json");
        preloader->onComplete = [this] { ++goneOn; };
        preloader->load();
        if (shown) frame(0);
        return preloader;
    }
    void frame(double ms) {
        clock->advance(ms);
        app->runFrame();
    }

    platform::ManualClock* clock = nullptr;
    std::unique_ptr<platform::Application> app;
    int goneOn = 0;
};

}  // namespace

// Loaded from its construction on: without a minimum time the first frame lets the program go
// on, the screen never made nor shown; with one, the screen is made at the first frame and the
// shown progress follows the elapsed share of that time.
TEST_F(OrbPreloaderTest, MinimumDisplayTimeAndCompletion) {
    struct Case {
        double minDisplayTime;
        std::vector<double> shown;
    };
    const Case cases[] = {{0, {}}, {1, {0.25, 0.5, 0.75, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minDisplayTime);
        goneOn = 0;
        auto display = rt::make<WatchedPreloader>(c.minDisplayTime);
        EXPECT_TRUE(display->_loaded);
        EXPECT_EQ(display->_percent, 1);
        auto preloader = load(display);
        // The platform's "complete" is cancelled: the program waits for the frames.
        EXPECT_FALSE(preloader->complete());
        EXPECT_TRUE(platform::Assets::getLibrary("default"));
        EXPECT_FALSE(display->_buffer) << "made for the first frame that shows it";
        // A progress report changes nothing shown.
        display->dispatchEvent(rt::make<platform::ProgressEvent>(platform::ProgressEvent::PROGRESS, false, false, 1, 4));
        EXPECT_EQ(display->_percent, 1);
        frame(250);
        const rt::Ref<platform::Sprite> buffer = display->_buffer;
        EXPECT_EQ(!buffer, c.shown.empty());
        for (int i = 0; i < 5; ++i) frame(250);
        EXPECT_EQ(display->shown, c.shown);
        EXPECT_TRUE(preloader->complete());
        EXPECT_EQ(goneOn, 1);
        EXPECT_TRUE(display->_destroyed);
        EXPECT_FALSE(display->_buffer);
        EXPECT_EQ(display->parent(), nullptr);
        // What else still holds the buffer (the stage, as what the pointer was last over) holds
        // none of its pictures.
        if (buffer) {
            EXPECT_EQ(buffer->numChildren(), 0);
            EXPECT_EQ(buffer->parent(), nullptr);
        }
        platform::Assets::unloadLibrary("default");
    }
}

// The screen at the program's 1280 × 720: a 640 × 360 buffer drawn at scale 2.
TEST_F(OrbPreloaderTest, ScreenLayout) {
    auto display = rt::make<WatchedPreloader>(5);
    auto preloader = load(display, true);
    EXPECT_EQ(display->_width, 640);
    EXPECT_EQ(display->_height, 360);
    EXPECT_EQ(display->_buffer->scaleX, 2);
    EXPECT_EQ(display->_bmpBar->x, 4);
    EXPECT_EQ(display->_bmpBar->y, 349);
    EXPECT_EQ(display->_text->x, 2);
    EXPECT_EQ(display->_text->y, 338);
    EXPECT_NEAR(display->_logo->width(), 180, 1e-9);
    EXPECT_NEAR(display->_logo->x + display->_logo->width() / 2, 320, 1e-9);
    EXPECT_NEAR(display->_logo->y + display->_logo->height() / 2, 180, 1e-9);
    EXPECT_EQ(display->_logoGlow->blendMode, platform::BlendMode::SCREEN);
    // Background, light, bar, text, emblem, glow, corners, scan lines.
    ASSERT_EQ(display->_buffer->numChildren(), 8);
    auto* light = dynamic_cast<platform::Bitmap*>(display->_buffer->getChildAt(1));
    ASSERT_TRUE(light);
    EXPECT_EQ(light->width(), 360);
    EXPECT_EQ(light->x, 140);
    EXPECT_TRUE(light->smoothing);
    auto* lines = dynamic_cast<platform::Bitmap*>(display->_buffer->getChildAt(7));
    ASSERT_TRUE(lines);
    EXPECT_EQ(lines->blendMode, platform::BlendMode::OVERLAY);
    EXPECT_EQ(lines->alpha(), 0.25);
    EXPECT_EQ(lines->bitmapData->getPixel32(3, 0), 0xFF000000u);
    EXPECT_EQ(lines->bitmapData->getPixel32(3, 1), 0xFFFFFFFFu);
}

// Each band of the progress sets the glow, the emblem and the whole screen as its row says; the
// other values stay as they were (0.5 before every row).
TEST_F(OrbPreloaderTest, ProgressBands) {
    auto display = rt::make<WatchedPreloader>(5);
    auto preloader = load(display, true);
    constexpr double kSame = 0.5;
    struct Case {
        double percent, glow, logo, buffer;
        const char* text;
    };
    const Case cases[] = {
        {0.05, 0, 0, kSame, "5%"},        {0.17, 0, 0, kSame, "17%"},      {0.3, 0, 1, kSame, "30%"},
        {0.6, 0.15 / 0.45, 1, kSame, "60%"}, {0.75, kSame, kSame, kSame, "75%"}, {0.85, 0.5, 0, kSame, "85%"},
        {0.9, kSame, kSame, kSame, "90%"}, {0.92, kSame, kSame, 0.8, "92%"},  {0.999, kSame, kSame, 0.01, "99%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        for (auto* shown : {static_cast<platform::DisplayObject*>(display->_logoGlow.get()),
                            static_cast<platform::DisplayObject*>(display->_logo.get()),
                            static_cast<platform::DisplayObject*>(display->_buffer.get())})
            shown->setAlpha(kSame);
        display->update(c.percent);
        EXPECT_NEAR(display->_logoGlow->alpha(), c.glow, 1e-9);
        EXPECT_NEAR(display->_logo->alpha(), c.logo, 1e-9);
        EXPECT_NEAR(display->_buffer->alpha(), c.buffer, 1e-9);
        EXPECT_NEAR(display->_bmpBar->scaleX, c.percent * 632, 1e-9);
        EXPECT_EQ(display->_text->text(), "Orb 5.6.1 " + std::string(c.text));
    }
    // The flickering bands pick a value in [0, 1) for one of the two.
    display->update(0.12);
    EXPECT_GE(display->_logoGlow->alpha(), 0);
    EXPECT_LT(display->_logoGlow->alpha(), 1);
    EXPECT_EQ(display->_logo->alpha(), 0);
    display->update(0.22);
    EXPECT_EQ(display->_logoGlow->alpha(), 0);
    EXPECT_LT(display->_logo->alpha(), 1);
    // At 100 % the screen is all but transparent, not exactly.
    display->update(1);
    EXPECT_GT(display->_buffer->alpha(), 0);
    EXPECT_LT(display->_buffer->alpha(), 1e-9);
    EXPECT_EQ(display->_text->text(), "Orb 5.6.1 100%");
}
