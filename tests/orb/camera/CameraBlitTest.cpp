#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "CameraFixture.h"
#include "orb/OrbSprite.h"
#include "orb/graphics/OrbGraphic.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "runtime/ClassInfo.h"

namespace {

void useBlitting(bool blit) {
    OrbG::renderBlit = blit;
    OrbG::renderTile = !blit;
}

bool near(uint32_t got, uint32_t expected, int tolerance = 2) {
    for (int shift : {0, 8, 16, 24})
        if (std::abs(int((got >> shift) & 0xFF) - int((expected >> shift) & 0xFF)) > tolerance) return false;
    return true;
}

// A 6×4 bitmap with a colour per quarter, so turns and mirrors show.
rt::Ref<platform::BitmapData> quarters() {
    auto bitmap = rt::make<platform::BitmapData>(6, 4, true, 0xFFFF0000);
    bitmap->fillRect({3, 0, 3, 2}, 0xFF00FF00);
    bitmap->fillRect({0, 2, 3, 2}, 0xFF0000FF);
    bitmap->fillRect({3, 2, 3, 2}, 0xFFFFFF00);
    return bitmap;
}

rt::Ref<OrbSprite> sprite(double x, double y) {
    auto s = rt::make<OrbSprite>();
    s->set_pixels(quarters());
    s->setPosition(x, y);
    return s;
}

}  // namespace

// The blitting path, with the camera's buffer shown through an offscreen GL window.
class CameraBlitTest : public CameraFixture {
protected:
    void SetUp() override {
        CameraFixture::SetUp();
        useBlitting(true);
    }
    void TearDown() override {
        useBlitting(false);
        CameraFixture::TearDown();
    }
    // A blitting camera of the size at the zoom, listed in the front end.
    rt::Ref<OrbCamera> camera(int32_t width, int32_t height, double zoom = 1) {
        auto made = rt::make<OrbCamera>(0, 0, width, height, 1);
        made->set_zoom(zoom);
        OrbG::cameras->add(made);
        return made;
    }
};

// One scene drawn through the tile path and through the blitting path, in a zoomed and scrolled
// camera, read back from the window: the two frames match but for the edges of the turned sprite,
// which the blitting path turns before the zoom magnifies it.
class BlitMatchesTiles : public CameraFixture, public ::testing::WithParamInterface<double> {
protected:
    void TearDown() override {
        useBlitting(false);
        CameraFixture::TearDown();
    }

    rt::Ref<platform::BitmapData> drawScene(bool blit) {
        useBlitting(blit);
        auto camera = rt::make<OrbCamera>(0, 0, 80, 60);
        camera->set_zoom(GetParam());
        camera->scroll->set(12, 6);
        camera->bgColor = 0xFF203040;
        OrbG::cameras->add(camera);
        if (!app) app = manualWindow(80, 60);
        app->root().addChild(camera->flashSprite);

        std::vector<rt::Ref<OrbSprite>> sprites;
        sprites.push_back(sprite(36, 24));  // plain: copied as it is when blitting
        auto turned = sprite(52, 26);
        turned->set_angle(30);
        turned->scale->set(2, 2);
        turned->pixelPerfectRender = false;
        sprites.push_back(turned);
        auto tinted = sprite(38, 40);
        tinted->scale->set(3, 2);
        tinted->set_color(0x80FF80);
        sprites.push_back(tinted);
        auto faded = sprite(60, 42);
        faded->scale->set(2, 2);
        faded->set_flipX(true);
        faded->set_alpha(0.5);
        sprites.push_back(faded);

        camera->flash(0x80FFFFFF, 1);
        camera->updateFlash(0.5);
        camera->fade(0xFF000080, 1);
        camera->updateFade(0.25);

        OrbG::cameras->lock();
        for (const auto& s : sprites) s->draw();
        OrbG::cameras->render();
        OrbG::cameras->unlock();
        auto frame = app->readFrame();
        app->root().removeChild(camera->flashSprite.get());
        OrbG::cameras->remove(camera);
        return frame;
    }
};

INSTANTIATE_TEST_SUITE_P(Zooms, BlitMatchesTiles, ::testing::Values(2.0, 0.5),
                         [](const ::testing::TestParamInfo<double>& info) { return info.param > 1 ? "In" : "Out"; });

TEST_P(BlitMatchesTiles, SameSceneSamePixels) {
    const auto tiles = drawScene(false);
    const auto blit = drawScene(true);
    int differing = 0, drawn = 0;
    std::string first;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 80; ++x) {
            const uint32_t expected = tiles->getPixel32(x, y);
            if (!near(expected, tiles->getPixel32(0, 0))) ++drawn;
            if (near(blit->getPixel32(x, y), expected, 3)) continue;
            if (first.empty()) first = std::to_string(x) + "," + std::to_string(y);
            ++differing;
        }
    }
    EXPECT_GT(drawn, 80);  // the sprites are in view
    EXPECT_LE(differing, 80 * 60 * 3 / 100) << "first at " << first;
}

// The background and overlays: with alpha blending the colour is composited over the buffer,
// without it the buffer takes the colour as it is.
TEST_F(CameraBlitTest, FillBlendsOrReplaces) {
    auto cam = camera(8, 6);
    cam->buffer->fillRect(cam->buffer->rect(), 0xFF0000FF);
    cam->fill(0x80FF0000);
    EXPECT_TRUE(near(cam->buffer->getPixel32(3, 3), 0xFF80007F));
    cam->fill(0x80FF0000, false);
    EXPECT_TRUE(near(cam->buffer->getPixel32(7, 5), 0x80FF0000));

    // A flash of a colour without alpha at half strength, through the front end's unlock.
    cam->buffer->fillRect(cam->buffer->rect(), 0xFF000000);
    cam->flash(0x00FFFFFF, 1);
    cam->updateFlash(0.5);
    OrbG::cameras->unlock();
    EXPECT_TRUE(near(cam->buffer->getPixel32(0, 0), 0xFF7F7F7F));
    EXPECT_TRUE(cam->screen->dirty);
}

// Where drawPixels and copyPixels put pixels in the buffer: from the view margin when zoomed in,
// through the blit matrix when zoomed out; copyPixels drops the margin's fraction.
TEST_F(CameraBlitTest, PixelsLandAtTheViewMargin) {
    const auto red = rt::make<platform::BitmapData>(2, 2, true, 0xFFFF0000);
    struct Case {
        const char* name;
        double zoom;
        bool copy;
        double marginX, marginY;  // written over the computed ones when not NaN
        int x, y;                 // where the 2×2 square's top-left pixel lands
        int size;                 // its side in the buffer
    };
    const double keep = std::nan("");
    const Case cases[] = {
        {"drawn, zoom 2", 2, false, keep, keep, 5, 7, 2},       // margins 10, 7.5 (40×30)
        {"drawn, zoom 0.5", 0.5, false, keep, keep, 17, 15, 1},  // (15 + 20) / 2, (15 + 15) / 2
        {"copied, zoom 1", 1, true, 10.7, 3.2, 5, 12, 2},
        {"copied, zoom 0.5", 0.5, true, keep, keep, 17, 15, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto cam = camera(40, 30, c.zoom);
        cam->checkResize();  // as the front end's lock does each frame: the blit matrix takes the margins
        if (!std::isnan(c.marginX)) cam->viewMarginX = c.marginX, cam->viewMarginY = c.marginY;
        platform::Matrix at{1, 0, 0, 1, 15, 15};
        if (c.copy) cam->copyPixels(nullptr, red.get(), nullptr, platform::Point{15, 15});
        else cam->drawPixels(nullptr, red.get(), at);
        const platform::BitmapData& buffer = *cam->buffer;
        EXPECT_EQ(buffer.getPixel32(c.x, c.y), 0xFFFF0000u);
        EXPECT_EQ(buffer.getPixel32(c.x + c.size - 1, c.y + c.size - 1), 0xFFFF0000u);
        EXPECT_EQ(buffer.getPixel32(c.x - 1, c.y), 0u);
        EXPECT_EQ(buffer.getPixel32(c.x + c.size, c.y + c.size), 0u);
        EXPECT_EQ(cam->_headOfDrawStack, nullptr);  // nothing is batched when blitting
        OrbG::cameras->remove(cam);
    }
}

// A textured mesh is moved by its position and drawn into the buffer; a mesh wholly outside the
// camera draws nothing. A weak position goes back to its pool either way.
TEST_F(CameraBlitTest, TrianglesDrawTexturedIntoTheBuffer) {
    auto cam = camera(40, 30);
    auto texture = rt::make<platform::BitmapData>(2, 2, true, 0xFFFF0000);
    texture->setPixel32(1, 0, 0xFF00FF00);
    texture->setPixel32(0, 1, 0xFF0000FF);
    texture->setPixel32(1, 1, 0xFFFFFF00);
    const auto graphic = OrbGraphic::fromBitmapData(texture, true);
    const std::vector<double> square = {0, 0, 10, 0, 10, 10, 0, 10};
    const std::vector<int32_t> indices = {0, 1, 2, 0, 2, 3};
    const std::vector<double> uvs = {0, 0, 1, 0, 1, 1, 0, 1};

    auto position = OrbBasePoint::weak(5, 5);
    cam->drawTriangles(graphic, square, indices, uvs, {}, position.get());
    EXPECT_TRUE(position->_inPool);
    const platform::BitmapData& buffer = *cam->buffer;
    EXPECT_EQ(buffer.getPixel32(7, 7), 0xFFFF0000u);
    EXPECT_EQ(buffer.getPixel32(12, 7), 0xFF00FF00u);
    EXPECT_EQ(buffer.getPixel32(7, 12), 0xFF0000FFu);
    EXPECT_EQ(buffer.getPixel32(14, 14), 0xFFFFFF00u);
    EXPECT_EQ(buffer.getPixel32(15, 15), 0u);
    EXPECT_EQ(buffer.getPixel32(4, 4), 0u);

    auto outside = OrbBasePoint::weak(40, 0);  // touching the right edge only
    const std::vector<uint32_t> before(buffer.data(), buffer.data() + 40 * 30);
    cam->drawTriangles(graphic, square, indices, uvs, {}, outside.get());
    EXPECT_TRUE(outside->_inPool);
    EXPECT_EQ(std::vector<uint32_t>(buffer.data(), buffer.data() + 40 * 30), before);
    EXPECT_TRUE(OrbCamera::drawVertices.empty());
    EXPECT_EQ(cam->_headOfDrawStack, nullptr);
    OrbG::bitmap->remove(graphic);
}

// A size change reaches the buffer, the fill bitmap, the fill rectangle, the displayed bitmap and
// the screen sprite at the next checkResize (the front end's lock), and the old buffer's graphic
// leaves the cache.
TEST_F(CameraBlitTest, CheckResizeFollowsTheCameraSize) {
    auto cam = camera(40, 30);
    const std::string oldKey = *cam->screen->graphic->key;
    cam->setSize(50, 20);
    EXPECT_EQ(cam->buffer->width(), 40);
    OrbG::cameras->lock();
    const rt::Ref<platform::BitmapData> buffer = cam->buffer;
    EXPECT_EQ(buffer->width(), 50);
    EXPECT_EQ(buffer->height(), 20);
    EXPECT_EQ(cam->_fill->width(), 50);
    EXPECT_EQ(cam->_fill->height(), 20);
    EXPECT_EQ(cam->_flashRect->width, 50);
    EXPECT_EQ(cam->_flashRect->height, 20);
    EXPECT_EQ(cam->_flashBitmap->bitmapData, buffer);
    EXPECT_EQ(cam->screen->graphic->bitmap, buffer);
    EXPECT_FALSE(OrbG::bitmap->checkCache(oldKey));
    // The background filled the whole new buffer.
    EXPECT_TRUE(near(buffer->getPixel32(49, 19), cam->bgColor));
    // A zoom set before the resize is in the blit matrix.
    cam->set_zoom(0.5);
    OrbG::cameras->lock();
    EXPECT_TRUE(cam->_useBlitMatrix);
    EXPECT_EQ(cam->buffer, buffer);  // same size: the buffer stays
}

// Construction and destruction on the blitting path: a buffer shown through a bitmap in place of
// the canvas, tint and alpha on that bitmap, and everything let go at the end.
TEST_F(CameraBlitTest, BuffersReplaceTheCanvas) {
    auto cam = camera(40, 30, 2);
    EXPECT_EQ(cam->canvas, nullptr);
    ASSERT_TRUE(cam->buffer);
    EXPECT_EQ(cam->buffer->width(), 40);
    EXPECT_EQ(cam->_flashBitmap->parent(), cam->_scrollRect.get());
    EXPECT_EQ(cam->_flashBitmap->scaleX, 2);  // totalScaleX while the zoom is not below the initial one
    EXPECT_TRUE(cam->pixelPerfectRender);
    cam->set_color(0xFF8000);
    cam->set_alpha(0.5);
    cam->set_antialiasing(true);
    EXPECT_DOUBLE_EQ(cam->_flashBitmap->colorTransform.greenMultiplier, 128 / 255.0);
    EXPECT_DOUBLE_EQ(cam->_flashBitmap->alpha(), 0.5);
    EXPECT_TRUE(cam->_flashBitmap->smoothing);
    cam->set_zoom(0.5);
    EXPECT_EQ(cam->_flashBitmap->scaleX, 1);  // initialZoom while zoomed out

    const rt::Ref<platform::BitmapData> fill = cam->_fill;
    OrbG::cameras->remove(cam);
    EXPECT_EQ(cam->buffer, nullptr);
    EXPECT_EQ(cam->screen, nullptr);
    EXPECT_EQ(cam->_flashBitmap, nullptr);
    EXPECT_TRUE(fill->disposed());
}

// The front end on the blitting path: with buffer locking a frame's drawing counts as one change
// of the buffer (one texture upload), render leaves the buffers alone, and removing a camera
// keeps the others' IDs.
TEST_F(CameraBlitTest, FrontEndLocksBuffersAndKeepsIds) {
    auto a = camera(8, 6), b = camera(8, 6), c = camera(8, 6);
    OrbG::cameras->useBufferLocking = true;
    const uint64_t before = a->buffer->version();
    OrbG::cameras->lock();
    a->buffer->setPixel32(1, 1, 0xFFFFFFFF);
    a->buffer->setPixel32(2, 2, 0xFFFFFFFF);
    OrbG::cameras->render();
    EXPECT_EQ(a->buffer->version(), before);
    OrbG::cameras->unlock();
    EXPECT_EQ(a->buffer->version(), before + 1);
    OrbG::cameras->useBufferLocking = false;

    OrbG::cameras->remove(b);
    EXPECT_EQ(a->ID, 0);
    EXPECT_EQ(c->ID, 2);
}

// Scripts reach the blitting members by name, in the field order of the camera.
TEST_F(CameraBlitTest, BlittingMembersByName) {
    auto cam = camera(8, 6);
    const std::vector<std::string> names = rt::fieldNames(rt::Value(cam));
    std::vector<std::string> blitting;
    for (const std::string& name : names)
        if (name == "scroll" || name == "buffer" || name == "bgColor" || name == "screen" || name == "_flashRect" ||
            name == "_flashPoint" || name == "initialZoom" || name == "_fill" || name == "_flashBitmap" ||
            name == "_helperPoint")
            blitting.push_back(name);
    EXPECT_EQ(blitting, (std::vector<std::string>{"scroll", "buffer", "bgColor", "screen", "_flashRect", "_flashPoint",
                                                  "initialZoom", "_fill", "_flashBitmap", "_helperPoint"}));
    EXPECT_EQ(rt::getField(rt::Value(cam), "buffer").as<platform::BitmapData>(), cam->buffer.get());
    for (const char* name : {"drawVertices", "trianglesSprite", "renderPoint", "renderRect"})
        EXPECT_NE(OrbCamera::staticClass()->findStatic(name), nullptr) << name;
    rt::callMethod(rt::Value(cam), "checkResize", {});
}
