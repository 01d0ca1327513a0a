/*
 * Pins down the numbers behind a camera's geometry: size, zoom, view margins, position on the
 * stage and the display objects that carry them. Zoom and size feed the margins, the margins give
 * the visible part of the scrolled world, and the canvas is shifted so that magnifying stays
 * centred. Some values change at once while the sprite's resting place waits for the next update,
 * so several tests read before and after update(0). The last test checks the same rules on real
 * pixels.
 */
#include <cmath>

#include "CameraFixture.h"
#include "orb/OrbObject.h"
#include "orb/graphics/OrbGraphic.h"
#include "orb/graphics/frames/OrbImageFrame.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "platform/display/Graphics.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"
#include "runtime/Function.h"

namespace {

using CameraGeometryTest = CameraFixture;

TEST_F(CameraGeometryTest, NewCameraTakesTheGameSizeAndDefaults) {
    // The main camera is set first because the new one takes its background colour from there.
    OrbG::camera = rt::make<OrbCamera>();
    OrbG::camera->bgColor = 0xFF336699;
    // Zero and negative sizes both mean the game's own size.
    auto camera = rt::make<OrbCamera>(0, 0, 0, -3);
    EXPECT_EQ(camera->width, 1280);
    EXPECT_EQ(camera->height, 720);
    EXPECT_EQ(camera->zoom, 1);
    EXPECT_EQ(camera->initialZoom, 1);
    EXPECT_EQ(camera->viewMarginX, 0);
    EXPECT_EQ(camera->get_viewWidth(), 1280);
    EXPECT_EQ(camera->alpha, 1);
    EXPECT_EQ(camera->color, 0xFFFFFFFFu);
    EXPECT_EQ(camera->bgColor, 0xFF336699u);
    EXPECT_EQ(camera->followLerp, 1);
    EXPECT_EQ(camera->_fxShakeAxes, 0x11);
}

// Margins, view size and view position after zooming a 1280×720 camera scrolled to (100, 50).
TEST_F(CameraGeometryTest, ZoomSetsTheMarginsAndTheView) {
    struct Case {
        double initialZoom, zoom;
        double marginX, marginY, viewWidth, viewX, viewBottom;
    };
    // The margin is half the size times (1 - initialZoom / zoom). From 1 to 2 that is 640 × 0.5 =
    // 320, so the view starts at 100 + 320 = 420 and ends at 50 + 720 - 180 = 590. Zooming out
    // makes the margin negative and the view larger than the camera.
    const Case cases[] = {
        {1, 1, 0, 0, 1280, 100, 770},
        {1, 2, 320, 180, 640, 420, 590},
        {1, 0.5, -640, -360, 2560, -540, 1130},
        {2, 2, 0, 0, 1280, 100, 770},
        {2, 1, -640, -360, 2560, -540, 1130},
        {1, 0, 0, 0, 1280, 100, 770},  // 0 means the default zoom
    };
    for (const Case& c : cases) {
        auto camera = rt::make<OrbCamera>(0, 0, 1280, 720, c.initialZoom);
        camera->scroll->set(100, 50);
        camera->set_zoom(c.zoom);
        SCOPED_TRACE(testing::Message() << "initial " << c.initialZoom << " zoom " << c.zoom);
        EXPECT_DOUBLE_EQ(camera->viewMarginX, c.marginX);
        EXPECT_DOUBLE_EQ(camera->viewMarginY, c.marginY);
        EXPECT_DOUBLE_EQ(camera->get_viewWidth(), c.viewWidth);
        EXPECT_DOUBLE_EQ(camera->get_viewX(), c.viewX);
        EXPECT_DOUBLE_EQ(camera->get_viewBottom(), c.viewBottom);
        EXPECT_DOUBLE_EQ(camera->get_viewRight() - camera->get_viewLeft(), c.viewWidth);
    }
}

TEST_F(CameraGeometryTest, SetScaleMagnifiesOneAxisAndKeepsTheZoom) {
    auto camera = rt::make<OrbCamera>(0, 0, 1280, 720);
    camera->setScale(2, 1);
    EXPECT_DOUBLE_EQ(camera->viewMarginX, 320);
    EXPECT_DOUBLE_EQ(camera->viewMarginY, 0);
    EXPECT_EQ(camera->zoom, 1);
    EXPECT_EQ(camera->canvas->scaleX, 2);
    // Half the width times the added scale, 640 × (2 - 1), moved left so that the centre stays
    // put.
    EXPECT_EQ(camera->canvas->x, -640);
}

TEST_F(CameraGeometryTest, DefaultZoomAppliesOnlyWhenAskedFor) {
    auto camera = rt::make<OrbCamera>(0, 0, 100, 100);
    // Changed after construction, which must leave the existing zoom alone until 0 asks for the
    // default.
    OrbCamera::defaultZoom = 3;
    EXPECT_EQ(camera->zoom, 1);
    camera->set_zoom(0);
    // The default is static and would carry over to other tests, so it is put back before the
    // checks.
    OrbCamera::defaultZoom = 1;
    EXPECT_EQ(camera->zoom, 3);
}

TEST_F(CameraGeometryTest, SizeChangesAndResizeSignals) {
    int resized = 0;
    OrbG::cameras->cameraResized->add(rt::Value(rt::makeFunction("count", 1, [&](std::span<const rt::Value>) {
        ++resized;
        return rt::Value();
    })));
    auto camera = rt::make<OrbCamera>(0, 0, 100, 80);
    EXPECT_EQ(resized, 3) << "width, height and scale at construction";

    struct Case {
        int32_t width;
        int32_t expectedWidth;
        int signals;
    };
    // Sizes of zero or less are ignored and an unchanged size sends no signal.
    const Case cases[] = {{0, 100, 0}, {-5, 100, 0}, {100, 100, 0}, {200, 200, 1}};
    for (const Case& c : cases) {
        resized = 0;
        // The setter returns what it was given, even when the camera keeps its old width.
        EXPECT_EQ(camera->set_width(c.width), c.width);
        EXPECT_EQ(camera->width, c.expectedWidth) << c.width;
        EXPECT_EQ(resized, c.signals) << c.width;
    }
    resized = 0;
    camera->setSize(300, 90);
    camera->set_zoom(2);
    // One signal each for width, height and zoom.
    EXPECT_EQ(resized, 3);
    // The clip follows the size; the rest position moves only at the next update.
    EXPECT_EQ(camera->_scrollRect->scrollRect->width, 300);
    // The clip is centred on the sprite, so it starts at minus half of 300.
    EXPECT_EQ(camera->_scrollRect->x, -150);
    EXPECT_EQ(camera->_flashOffset->x, 150);
    // Still half of the 100 the camera was made with.
    EXPECT_EQ(camera->flashSprite->x, 50);
    camera->update(0);
    EXPECT_EQ(camera->flashSprite->x, 150);
}

TEST_F(CameraGeometryTest, WindowResizeTakesTheNewStageScaleAtTheNextUpdate) {
    OrbG::scaleMode = rt::make<BaseScaleMode>();
    OrbG::scaleMode->scale->set(1, 1);
    auto camera = rt::make<OrbCamera>(10, 20, 100, 80);
    // The camera's x plus half its width: 10 + 50.
    EXPECT_EQ(camera->flashSprite->x, 60);
    OrbG::scaleMode->scale->set(2, 3);
    camera->onResize();
    EXPECT_EQ(camera->totalScaleX, 2);
    EXPECT_EQ(camera->totalScaleY, 3);
    // The new scale is stored already, but the sprite has not moved yet.
    EXPECT_EQ(camera->flashSprite->x, 60);
    camera->update(0);
    // Position and half size both take the stage scale: 20 + 100 across, 60 + 120 down.
    EXPECT_EQ(camera->flashSprite->x, 10 * 2 + 100);
    EXPECT_EQ(camera->flashSprite->y, 20 * 3 + 120);
}

TEST_F(CameraGeometryTest, DisplaySetters) {
    auto camera = rt::make<OrbCamera>(0, 0, 100, 80);
    // Offsets are set beforehand to prove that tinting writes the multipliers and leaves these
    // alone.
    camera->canvas->colorTransform.alphaOffset = 12;
    camera->canvas->colorTransform.redOffset = 7;
    // The argument comes back as given, while the stored alpha is held at 1.
    EXPECT_EQ(camera->set_alpha(1.5), 1.5);
    EXPECT_EQ(camera->alpha, 1);
    camera->set_color(0x80FF8000);
    const platform::ColorTransform& tint = camera->canvas->colorTransform;
    // The green byte of the colour is 0x80, which is 128 of 255.
    EXPECT_DOUBLE_EQ(tint.greenMultiplier, 128 / 255.0);
    EXPECT_EQ(tint.blueMultiplier, 0);
    EXPECT_EQ(tint.alphaOffset, 12);
    EXPECT_EQ(tint.redOffset, 7);
    camera->set_angle(30);
    EXPECT_EQ(camera->flashSprite->rotation, 30);
    camera->set_visible(false);
    EXPECT_FALSE(camera->flashSprite->visible);
    camera->setPosition(5, 6);
    // Unlike a size change, a new position moves the sprite without an update: 5 + 50 and 6 + 40.
    EXPECT_EQ(camera->flashSprite->x, 55);
    EXPECT_EQ(camera->flashSprite->y, 46);
}

TEST_F(CameraGeometryTest, CameraListsOfACameraRaise) {
    auto camera = rt::make<OrbCamera>(0, 0, 100, 80);
    const rt::Value value(camera);
    // Reads a property by name and returns the text of the error raised; the fallback text makes a
    // silent read fail the comparison.
    const auto message = [&](const char* name) {
        try {
            rt::getProperty(value, name);
        } catch (const rt::Error& e) {
            return e.value().toString();
        }
        return std::string("no error");
    };
    EXPECT_EQ(message("camera"), "don't reference camera.camera");
    EXPECT_EQ(message("cameras"), "don't reference camera.cameras");
}

TEST_F(CameraGeometryTest, CopyFromTakesBoundsTargetAndDeadZone) {
    auto source = rt::make<OrbCamera>(0, 0, 100, 80);
    auto camera = rt::make<OrbCamera>(0, 0, 100, 80);
    // The order is min x, max x, min y, max y, and the empty one must arrive empty as well.
    source->setScrollBounds(1, 500, std::nullopt, 400);
    camera->deadzone = OrbRect::get(1, 2, 3, 4);
    camera->copyFrom(source);
    EXPECT_EQ(camera->maxScrollX, 500);
    EXPECT_FALSE(camera->minScrollY);
    EXPECT_FALSE(camera->target);
    ASSERT_TRUE(camera->deadzone) << "without a target the dead zone stays";

    source->target = rt::make<OrbObject>(0, 0, 10, 10);
    camera->copyFrom(source);
    EXPECT_FALSE(camera->deadzone) << "a target without dead zone clears it";
    source->deadzone = OrbRect::get(5, 6, 7, 8);
    camera->copyFrom(source);
    ASSERT_TRUE(camera->deadzone);
    // The zone is copied into a rectangle of its own, so later changes to one camera's zone do not
    // reach the other.
    EXPECT_NE(camera->deadzone, source->deadzone);
    EXPECT_EQ(camera->deadzone->width, 7);
}

// A 4×4 red square drawn at the camera's centre covers 8×8 stage pixels about the centre at zoom 2,
// and a zoom-2 camera made at zoom 2 shows the same at its initial zoom.
TEST_F(CameraGeometryTest, ZoomMagnifiesAboutTheCentreOnScreen) {
    auto camera = rt::make<OrbCamera>(0, 0, 64, 48);
    window(camera);
    const auto frame = OrbG::bitmap->create(4, 4, 0xFFFF0000, true)->get_imageFrame()->get_frame();
    // Draws the square afresh at (30, 22) and tells whether one stage pixel is pure red. The stack
    // is cleared first so that earlier draws do not pile up.
    const auto redAt = [&](int x, int y) {
        camera->clearDrawStack();
        OrbMatrix m;
        m.translate(30, 22);
        camera->drawPixels(frame.get(), nullptr, m);
        // The local named frame hides the fixture's method, hence the explicit this.
        return this->frame(*camera)->getPixel32(x, y) == 0xFFFF0000u;
    };
    EXPECT_TRUE(redAt(31, 23));
    EXPECT_FALSE(redAt(35, 23));
    camera->set_zoom(2);
    // At zoom 2 the square spans 28 to 36 across and 20 to 28 down; the right and bottom limits
    // are outside.
    EXPECT_TRUE(redAt(35, 27));
    EXPECT_FALSE(redAt(27, 19));
    EXPECT_TRUE(redAt(28, 20));
    EXPECT_FALSE(redAt(36, 23));
    // Emptied before the bitmaps are reset, so that no queued draw of the square is left.
    camera->clearDrawStack();
    OrbG::bitmap->reset();
}

}  // namespace
