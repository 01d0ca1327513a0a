/*
 * Runs camera flashes, fades, shakes and filters through update calls, mostly of 1/60 second, and
 * checks what they leave behind. The overlay test reads real pixels, so it opens a window for each
 * camera before drawing. The other tests need no window, because they look at the camera's effect
 * fields and at the position or filters of its flashSprite. Completion callbacks are counted
 * through a local integer, which shows both missing and repeated calls.
 */
#include <cmath>

#include "CameraFixture.h"
#include "runtime/Function.h"

namespace {

class CameraEffectsTest : public CameraFixture {
protected:
    // The function holds a reference to the caller's integer, so that integer has to outlive every
    // update that may still run the callback.
    rt::Value counter(int& calls) {
        return rt::Value(rt::makeFunction("done", 0, [&calls](std::span<const rt::Value>) {
            ++calls;
            return rt::Value();
        }));
    }
    // The red channel of the camera's centre pixel over its black background.
    int red(OrbCamera& camera) { return static_cast<int>((frame(camera)->getPixel32(32, 24) >> 16) & 0xFF); }
};

// Flash and fade overlays read back over black at the start, the middle and the end of one second,
// with their completion callbacks counted.
TEST_F(CameraEffectsTest, OverlaysFadeAndCompleteOnce) {
    struct Case {
        const char* what;
        void (*start)(OrbCamera&, const rt::Value&);
        int atStart, atMiddle, atEnd;
    };
    // The colour's alpha byte sets the starting strength: 0x80 is 128 of 255, so that flash reads
    // 128 at the start and 64 halfway. An alpha byte of 0 counts as full strength. The overlays
    // are white over black, so the red channel alone gives the strength.
    const Case cases[] = {
        {"white flash", [](OrbCamera& c, const rt::Value& done) { c.flash(0xFFFFFFFF, 1, done); }, 255, 128, 0},
        {"flash without alpha byte is opaque", [](OrbCamera& c, const rt::Value& done) { c.flash(0x00FFFFFF, 1, done); },
         255, 128, 0},
        {"half-strength flash", [](OrbCamera& c, const rt::Value& done) { c.flash(0x80FFFFFF, 1, done); }, 128, 64, 0},
        {"fade out", [](OrbCamera& c, const rt::Value& done) { c.fade(0xFFFFFFFF, 1, false, done); }, 0, 128, 255},
        {"fade in", [](OrbCamera& c, const rt::Value& done) { c.fade(0xFFFFFFFF, 1, true, done); }, 255, 128, 0},
    };
    for (const Case& c : cases) {
        auto camera = rt::make<OrbCamera>(0, 0, 64, 48);
        window(camera);
        int calls = 0;
        c.start(*camera, counter(calls));
        EXPECT_NEAR(red(*camera), c.atStart, 2) << c.what;
        // Thirty steps make half of the one-second duration, so the callback must not have run
        // yet.
        for (int step = 0; step < 30; ++step) camera->update(1.0 / 60);
        EXPECT_NEAR(red(*camera), c.atMiddle, 3) << c.what;
        EXPECT_EQ(calls, 0) << c.what;
        // Forty more steps reach about 1.17 seconds. The surplus past the end shows that the
        // callback is not repeated and that a finished fade out keeps covering the view.
        for (int step = 0; step < 40; ++step) camera->update(1.0 / 60);
        EXPECT_NEAR(red(*camera), c.atEnd, 2) << c.what;
        EXPECT_EQ(calls, 1) << c.what;
        // The next case opens a new window in place of this one, so the sprite leaves the old root
        // first.
        app->root().removeChild(camera->flashSprite.get());
    }
}

// No update runs here, so each effect is still in progress when the next call of its kind arrives.
// Flash and fade then keep the first values unless forced, whereas shake replaces them unless told
// not to.
TEST_F(CameraEffectsTest, RunningEffectsIgnoreNewOnesUnlessForced) {
    auto camera = rt::make<OrbCamera>(0, 0, 64, 48);
    camera->flash(0xFFFF0000);
    camera->flash(0xFF00FF00);
    EXPECT_EQ(camera->_fxFlashColor, 0xFFFF0000u);
    camera->flash(0xFF00FF00, 1, {}, true);
    EXPECT_EQ(camera->_fxFlashColor, 0xFF00FF00u);
    camera->fade(0xFF000000, 2);
    camera->fade(0xFF0000FF, 3);
    EXPECT_EQ(camera->_fxFadeDuration, 2);
    camera->shake(0.1, 1);
    camera->shake(0.2, 2);
    EXPECT_EQ(camera->_fxShakeIntensity, 0.2) << "shake forces by default";
    camera->shake(0.3, 2, {}, false);
    EXPECT_EQ(camera->_fxShakeIntensity, 0.2);
}

TEST_F(CameraEffectsTest, ZeroDurationFlashEndsAtTheNextUpdate) {
    auto camera = rt::make<OrbCamera>(0, 0, 64, 48);
    int calls = 0;
    camera->flash(0xFFFFFFFF, 0, counter(calls));
    camera->update(1.0 / 60);
    EXPECT_EQ(calls, 1);
    // The alpha may drop below 0 in the last step, so the check doesn't ask for exactly 0.
    EXPECT_LE(camera->_fxFlashAlpha, 0);
}

TEST_F(CameraEffectsTest, ACallbackMayRestartItsEffect) {
    auto camera = rt::make<OrbCamera>(0, 0, 64, 48);
    int calls = 0;
    rt::Value again;
    // The restart isn't forced, so it only takes effect if the finished fade no longer counts as
    // running when its callback is called; otherwise the count would stay at 1. The lambda refers
    // to the variable that holds it, which is why that is declared beforehand.
    again = rt::Value(rt::makeFunction("again", 0, [&](std::span<const rt::Value>) {
        if (++calls == 1) camera->fade(0xFF000000, 0.1, false, again);
        return rt::Value();
    }));
    camera->fade(0xFF000000, 0.1, false, again);
    // Twenty steps are a third of a second, enough for two fades of 0.1 seconds in a row.
    for (int step = 0; step < 20; ++step) camera->update(1.0 / 60);
    EXPECT_EQ(calls, 2);
}

// Shake of intensity 0.05 on a 1280×720 camera: offsets within 64 and 36 pixels of the rest
// position, only on the asked axes, whole pixels when pixel-perfect; the callback ends it at rest.
TEST_F(CameraEffectsTest, ShakeStaysBoundedAndEnds) {
    struct Case {
        std::optional<int32_t> axes;
        bool pixelPerfect;
        bool movesX, movesY;
    };
    // In the axes value 0x01 moves x, 0x10 moves y and no value moves both. With 0x00 nothing
    // moves, yet the shake still runs its time and calls back.
    const Case cases[] = {{std::nullopt, false, true, true}, {0x01, false, true, false}, {0x10, true, false, true},
                          {0x00, false, false, false}};
    for (const Case& c : cases) {
        auto camera = rt::make<OrbCamera>(0, 0, 1280, 720);
        camera->pixelPerfectRender = c.pixelPerfect;
        int calls = 0;
        camera->shake(0.05, 0.5, counter(calls), true, c.axes);
        bool movedX = false, movedY = false;
        // Stops at 29 steps, about 0.483 seconds, just short of the 0.5 second duration.
        for (int step = 0; step < 29; ++step) {
            camera->update(1.0 / 60);
            // The sprite rests at the camera's centre, half of 1280 and of 720.
            const double dx = camera->flashSprite->x - 640, dy = camera->flashSprite->y - 360;
            ASSERT_LE(std::abs(dx), 64);
            ASSERT_LE(std::abs(dy), 36);
            // Gathered over all steps, since a single offset may happen to be 0.
            movedX |= dx != 0;
            movedY |= dy != 0;
            if (c.pixelPerfect) {
                EXPECT_EQ(dy, std::floor(dy));
            }
        }
        EXPECT_EQ(movedX, c.movesX);
        EXPECT_EQ(movedY, c.movesY);
        EXPECT_EQ(calls, 0);
        // Two steps, because thirty added sixtieths need not reach exactly 0.5 in floating point.
        camera->update(1.0 / 60);
        camera->update(1.0 / 60);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(camera->flashSprite->x, 640);
        EXPECT_EQ(camera->flashSprite->y, 360);
    }
}

TEST_F(CameraEffectsTest, StopFXEndsEverythingWithoutCallbacks) {
    auto camera = rt::make<OrbCamera>(0, 0, 1280, 720);
    int calls = 0;
    camera->flash(0xFFFFFFFF, 1, counter(calls));
    camera->fade(0xFF000000, 1, false, counter(calls));
    camera->shake(0.05, 1, counter(calls));
    camera->update(1.0 / 60);
    camera->stopFX();
    // The shake offset is gone right after stopFX, before another update.
    EXPECT_EQ(camera->flashSprite->x, 640);
    // Two seconds outlast all three effects, so a callback that was still pending would show up in
    // the count.
    for (int step = 0; step < 120; ++step) camera->update(1.0 / 60);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(camera->_fxFadeAlpha, 0);
}

TEST_F(CameraEffectsTest, FiltersFollowTheSwitchAtEachUpdate) {
    auto camera = rt::make<OrbCamera>(0, 0, 64, 48);
    const rt::Value filters(rt::make<rt::Array>());
    camera->setFilters(filters);
    // Filters reach the sprite in update, and an elapsed time of 0 is enough for that.
    camera->update(0);
    EXPECT_EQ(camera->flashSprite->filters, filters);
    camera->filtersEnabled = false;
    camera->update(0);
    EXPECT_TRUE(camera->flashSprite->filters.isNull());
    // The camera keeps its filters while they are switched off, so they return without a second
    // setFilters.
    camera->filtersEnabled = true;
    camera->update(0);
    EXPECT_EQ(camera->flashSprite->filters, filters);
}

}  // namespace
