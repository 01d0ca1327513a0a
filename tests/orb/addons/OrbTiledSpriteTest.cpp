#include <gtest/gtest.h>

#include <vector>

#include "../sprite/SpriteFixture.h"
#include "orb/addons/display/OrbTiledSprite.h"

namespace {

using TiledSprite = SpriteFixture;

rt::Ref<platform::BitmapData> picture(int width, int height) { return rt::make<platform::BitmapData>(width, height); }

// A 4 × 2 picture: left half red, right half blue.
rt::Ref<platform::BitmapData> halves() {
    auto bitmap = rt::make<platform::BitmapData>(4, 2, true, 0xFFFF0000);
    bitmap->fillRect({2, 0, 2, 2}, 0xFF0000FF);
    return bitmap;
}

// Corners and texture coordinates for a 300 × 200 rectangle of a 100 × 50 picture.
TEST_F(TiledSprite, CornersAndTextureCoordinates) {
    struct Case {
        bool repeatX;
        double scrollX;
        std::vector<double> xs, us;  // corners 0 and 1
        bool visible;
    };
    const Case cases[] = {
        {true, 25, {0, 300}, {-0.25, 2.75}, true},
        {false, 250, {250, 300}, {0, 0.5}, true},
        {false, -50, {0, 50}, {0.5, 1}, true},
        {false, 300, {}, {}, false},
        {false, -100, {}, {}, false},
    };
    for (const Case& c : cases) {
        auto sprite = rt::make<OrbTiledSprite>(rt::Value(picture(100, 50)), 300, 200, c.repeatX, true);
        sprite->set_scrollX(c.scrollX);
        sprite->regenGraphic();
        EXPECT_EQ(sprite->graphicVisible, c.visible) << c.scrollX;
        if (!c.visible) continue;
        const auto& v = *sprite->vertices;
        const auto& uv = *sprite->uvtData;
        EXPECT_EQ((std::vector<double>{v[0], v[2]}), c.xs) << c.scrollX;
        EXPECT_EQ((std::vector<double>{uv[0], uv[2]}), c.us) << c.scrollX;
        EXPECT_EQ(v[6], v[0]);
        EXPECT_EQ(v[4], v[2]);
        EXPECT_EQ((std::vector<double>{v[1], v[5], uv[1], uv[5]}), (std::vector<double>{0, 200, 0, 4}));
    }
}

// Setters mark a rebuild only for a real change; sizes of 0 or below are ignored; frame sizes
// given to loadGraphic are not used.
TEST_F(TiledSprite, SettersMarkRebuildsOnlyForChanges) {
    auto sprite = rt::make<OrbTiledSprite>(rt::Value(), 30, 20);
    EXPECT_TRUE(sprite->regen);
    sprite->draw();
    EXPECT_TRUE(sprite->regen);  // no graphic yet
    sprite->loadGraphic(rt::Value(picture(10, 10)), true, 5, 5);
    EXPECT_EQ(sprite->graphic->width, 10);
    sprite->regenGraphic();
    EXPECT_FALSE(sprite->regen);
    sprite->set_scrollX(0);
    sprite->set_repeatY(true);
    EXPECT_EQ(sprite->set_width(0), 0);
    EXPECT_EQ(sprite->set_height(-5), -5);
    EXPECT_FALSE(sprite->regen);
    EXPECT_EQ(sprite->width, 30);
    EXPECT_EQ(sprite->height, 20);
    sprite->set_scrollY(3);
    EXPECT_TRUE(sprite->regen);
}

// Drawn by the GL: the 4-pixel pattern repeats across a 16 × 2 rectangle, shifted by the scroll.
TEST_F(TiledSprite, PatternRepeatsOnScreen) {
    window();
    auto sprite = rt::make<OrbTiledSprite>(rt::Value(halves()), 16, 2);
    sprite->setPosition(8, 8);
    sprite->set_scrollX(1);
    sprite->draw();
    auto frame = rendered();
    const uint32_t red = 0xFFFF0000, blue = 0xFF0000FF;
    // Pixel i of the rectangle shows pattern column (i - 1) mod 4.
    for (int i = 0; i < 16; ++i) {
        const int column = ((i - 1) % 4 + 4) % 4;
        EXPECT_EQ(frame->getPixel32(8 + i, 9), column < 2 ? red : blue) << i;
    }
    EXPECT_EQ(frame->getPixel32(24, 9), 0xFF000000u);
    EXPECT_EQ(frame->getPixel32(12, 10), 0xFF000000u);
}

// Blit rendering paints the same repetition into its render sprite once per rebuild.
TEST_F(TiledSprite, BlitPathPaintsTheRenderSprite) {
    OrbG::renderBlit = true;
    OrbG::renderTile = false;
    auto sprite = rt::make<OrbTiledSprite>(rt::Value(halves()), 10, 2, true, false);
    sprite->regenGraphic();
    OrbG::renderBlit = false;
    OrbG::renderTile = true;
    ASSERT_NE(sprite->renderSprite, nullptr);
    auto pixels = sprite->renderSprite->get_pixels();
    ASSERT_EQ(pixels->width(), 10);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(pixels->getPixel32(i, 0), (i % 4) < 2 ? 0xFFFF0000u : 0xFF0000FFu) << i;
    sprite->destroy();
    EXPECT_EQ(sprite->renderSprite, nullptr);
}

}  // namespace
