/*
 * Checks how objects relate to a camera's view: their screen position, visibility, pixel-perfect
 * setting and point tests. The calls name no camera and so use the global OrbG::camera, which the
 * fixture replaces for each test and restores afterwards. Each test sets the scroll or margin on
 * that camera before asking the object.
 */
#include <gtest/gtest.h>

#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/OrbObject.h"

namespace {

// Objects seen through a 64×48 default camera.
class ScreenSpace : public ::testing::Test {
protected:
    void SetUp() override {
        saved = OrbG::camera;
        camera = rt::make<OrbCamera>(0, 0, 64, 48);
        OrbG::camera = camera;
    }
    void TearDown() override { OrbG::camera = saved; }

    rt::Ref<OrbCamera> camera, saved;
};

TEST_F(ScreenSpace, ScreenPositionFloorsBeforeScrolling) {
    struct Case {
        bool pixelPerfectPosition;
        double scrollFactor, expected;
    };
    // Rounding down comes first: 10.7 becomes 10, less the scroll of 0.5 gives 9.5. Scrolling
    // first would give 10.2 and round to 10. A scroll factor of 0 leaves the scroll out.
    const Case cases[] = {{true, 1, 9.5}, {false, 1, 10.2}, {true, 0, 10}, {false, 0, 10.7}};
    camera->scroll->set(0.5, 0);
    for (const Case& c : cases) {
        auto object = rt::make<OrbObject>(10.7, 3);
        object->pixelPerfectPosition = c.pixelPerfectPosition;
        object->scrollFactor->set(c.scrollFactor, c.scrollFactor);
        auto position = object->getScreenPosition();
        EXPECT_NEAR(position->x, c.expected, 1e-12) << c.pixelPerfectPosition << " " << c.scrollFactor;
        position->put();
    }
}

TEST_F(ScreenSpace, OnScreenExcludesTheViewEdges) {
    struct Case {
        double x, y;
        bool onScreen;
    };
    // Trims the view at top and bottom to y 4 through 44. An object 10 high at y = -6 ends exactly
    // at 4 and so stays hidden.
    camera->viewMarginY = 4;
    const Case cases[] = {{-10, 10, false}, {-9.5, 10, true}, {63.9, 10, true}, {64, 10, false},
                          {0, -6, false},   {0, 43.9, true},  {0, 44, false}};
    for (const Case& c : cases) {
        auto object = rt::make<OrbObject>(c.x, c.y, 10, 10);
        EXPECT_EQ(object->isOnScreen(), c.onScreen) << c.x << "," << c.y;
    }
}

TEST_F(ScreenSpace, PixelPerfectRenderFallsBackToTheCamera) {
    auto object = rt::make<OrbObject>();
    camera->pixelPerfectRender = true;
    EXPECT_TRUE(object->isPixelPerfectRender());
    // Once set, the object's own value wins, even when it is false and the camera's is true.
    object->set_pixelPerfectRender(false);
    EXPECT_FALSE(object->isPixelPerfectRender());
}

TEST_F(ScreenSpace, OverlapsPointIncludesOnlyTheLeftAndTopEdges) {
    struct Case {
        double x, y;
        bool screen, inside;
    };
    camera->scroll->set(100, 0);
    // In screen space the scroll is taken off the point: 110 - 100 = 10, the object's left edge,
    // while 109.9 falls just short.
    const Case cases[] = {
        {10, 20, false, true},   {14, 20, false, false}, {13.9, 23.9, false, true},
        {10, 24, false, false},  {110, 20, true, true},  {109.9, 20, true, false},
    };
    for (const Case& c : cases) {
        auto object = rt::make<OrbObject>(10, 20, 4, 4);
        object->scrollFactor->set(0, 0);  // fixed on screen, so screen space needs the scroll
        EXPECT_EQ(object->overlapsPoint(OrbBasePoint::weak(c.x, c.y), c.screen), c.inside)
            << c.x << "," << c.y << " " << c.screen;
    }
    // A weak point is given back in screen space only.
    auto object = rt::make<OrbObject>(10, 20, 4, 4);
    for (const bool screen : {false, true}) {
        auto point = OrbBasePoint::weak(0, 0);
        // Read after the weak point is taken, since taking it can itself shorten the pool.
        const int32_t pooled = OrbBasePoint::pool()->get_length();
        object->overlapsPoint(point, screen);
        EXPECT_EQ(OrbBasePoint::pool()->get_length(), pooled + (screen ? 1 : 0)) << screen;
    }
}

}  // namespace
