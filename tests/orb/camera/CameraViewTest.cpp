/*
 * Covers the questions asked of a camera's view: whether a point or rectangle is visible, and how
 * coordinates are turned into camera pixels. Containment works on the area left after the zoom
 * margins, whereas the transform calls change their argument in place and depend on the global
 * render mode. Points and rectangles come from pools: weak ones are given back by the call that
 * takes them, the others by the test.
 */
#include "CameraFixture.h"
#include "platform/display/Sprite.h"

namespace {

using CameraViewTest = CameraFixture;

// A 1280×720 camera at zoom 2 shows camera pixels 320..960 by 180..540; edges are outside.
TEST_F(CameraViewTest, ContainmentAtZoomTwo) {
    auto camera = rt::make<OrbCamera>(0, 0, 1280, 720);
    camera->set_zoom(2);
    camera->scroll->set(5000, 5000);  // camera pixels do not scroll
    struct Case {
        double x, y, w, h;
        bool inside;
    };
    // Overlap is enough, full containment is not needed. A box from 311 with width 10 reaches 321
    // and counts; from 310 it only touches 320 and does not.
    const Case cases[] = {
        {320, 180, 0, 0, false}, {320.5, 180.5, 0, 0, true}, {960, 200, 0, 0, false},
        {311, 200, 10, 0, true}, {310, 200, 10, 0, false},   {500, 540, 0, 0, false},
        {500, 170, 0, 11, true}, {0, 0, 1280, 720, true},
    };
    for (const Case& c : cases) {
        // A new weak point for each call, because the call puts it back in the pool.
        EXPECT_EQ(camera->containsPoint(OrbBasePoint::weak(c.x, c.y), c.w, c.h), c.inside) << c.x << "," << c.y;
        EXPECT_EQ(camera->containsRect(OrbRect::weak(c.x, c.y, c.w, c.h)), c.inside) << c.x << "," << c.y;
    }
    const auto rect = camera->getViewMarginRect();
    EXPECT_TRUE(rect->equals(OrbRect::weak(320, 180, 640, 360)));
    // A rectangle passed in is filled and returned, so no second one is taken.
    EXPECT_EQ(camera->getViewMarginRect(rect), rect);
    rect->put();
}

TEST_F(CameraViewTest, OnlyWeakArgumentsGoBackToThePool) {
    auto camera = rt::make<OrbCamera>(0, 0, 100, 100);
    auto weak = OrbBasePoint::weak(1, 1), kept = OrbBasePoint::get(1, 1);
    camera->containsPoint(weak);
    camera->containsPoint(kept);
    EXPECT_TRUE(weak->_inPool);
    EXPECT_FALSE(kept->_inPool);
    kept->put();
}

TEST_F(CameraViewTest, TransformsMatterOnlyWhenBlitting) {
    struct Case {
        bool blit;
        double zoom;
        double px, py, vx, rx, rw;
    };
    // (0, 0) point, (10, 10) vector, (0, 0, 100, 100) rectangle on a 1280×720 camera.
    const Case cases[] = {
        {false, 0.5, 0, 0, 10, 0, 100},
        {false, 2, 0, 0, 10, 0, 100},
        {true, 0.5, 320, 180, 5, 320, 50},
        {true, 2, -320, -180, 10, -320, 100},
    };
    for (const Case& c : cases) {
        // The two modes exclude each other and are set before the camera is made.
        OrbG::renderBlit = c.blit;
        OrbG::renderTile = !c.blit;
        auto camera = rt::make<OrbCamera>(0, 0, 1280, 720);
        camera->set_zoom(c.zoom);
        auto point = OrbBasePoint::get(0, 0), vector = OrbBasePoint::get(10, 10);
        auto rect = OrbRect::get(0, 0, 100, 100);
        EXPECT_EQ(camera->transformPoint(point.get()), point.get());
        camera->transformVector(vector.get());
        camera->transformRect(rect.get());
        SCOPED_TRACE(testing::Message() << "blit " << c.blit << " zoom " << c.zoom);
        EXPECT_DOUBLE_EQ(point->x, c.px);
        EXPECT_DOUBLE_EQ(point->y, c.py);
        EXPECT_DOUBLE_EQ(vector->x, c.vx);
        EXPECT_DOUBLE_EQ(rect->x, c.rx);
        EXPECT_DOUBLE_EQ(rect->width, c.rw);
        point->put();
        vector->put();
        rect->put();
    }
    // Both flags are global, so tile rendering is switched back on for later tests.
    OrbG::renderBlit = false;
    OrbG::renderTile = true;
}

TEST_F(CameraViewTest, TransformObjectLinesUpWithTheCanvas) {
    auto camera = rt::make<OrbCamera>(0, 0, 1280, 720);
    camera->scroll->set(100, 50);
    auto object = rt::make<platform::Sprite>();
    camera->transformObject(object.get());
    EXPECT_EQ(object->x, -100);
    EXPECT_EQ(object->y, -50);
    EXPECT_EQ(object->scaleX, 1);

    camera->set_zoom(2);
    auto zoomed = rt::make<platform::Sprite>();
    zoomed->x = 10;
    camera->transformObject(zoomed.get());
    EXPECT_EQ(zoomed->scaleX, 2);
    // The scroll is doubled by the zoom, 100 × 2, and the canvas shift of 640 comes on top.
    EXPECT_EQ(zoomed->x, 10 - 200 - 640);
    EXPECT_EQ(zoomed->x - 10, camera->canvas->x - 100 * 2);
}

}  // namespace
