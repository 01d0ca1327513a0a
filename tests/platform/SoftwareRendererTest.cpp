#include <string>
#include <vector>

#include "GlFixture.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Graphics.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/render/SoftwareRenderer.h"

using namespace platform;

namespace {

// An 8×8 pattern with a colour per quarter, the bottom right one half transparent.
rt::Ref<BitmapData> quarters() {
    auto bitmap = rt::make<BitmapData>(8, 8, true, 0xFFFF0000);
    bitmap->fillRect({4, 0, 4, 4}, 0xFF00FF00);
    bitmap->fillRect({0, 4, 4, 4}, 0xFF0000FF);
    bitmap->fillRect({4, 4, 4, 4}, 0x80FFFF00);
    return bitmap;
}

rt::Ref<Bitmap> placed(const rt::Ref<BitmapData>& data, double x, double y, double scale, double rotation = 0) {
    auto bitmap = rt::make<Bitmap>(data);
    bitmap->x = x, bitmap->y = y;
    bitmap->scaleX = bitmap->scaleY = scale;
    bitmap->rotation = rotation;
    return bitmap;
}

// A display list that uses what the blitting path and the software stage rely on: solid and
// bitmap fills, quads and textured triangles, transformed and tinted bitmaps, blend modes, alpha
// and a scroll rectangle's clip.
rt::Ref<Stage> scene() {
    auto stage = rt::make<Stage>(64, 64, 0x203040);
    auto ground = rt::make<Sprite>();
    ground->graphics()->beginFill(0x808080);
    ground->graphics()->drawRect(0, 32, 64, 32);
    ground->graphics()->endFill();
    stage->addChild(ground);

    const rt::Ref<BitmapData> pattern = quarters();
    auto turned = placed(pattern, 20, 2, 2.5, 30);
    turned->colorTransform.redMultiplier = 0.5;
    turned->colorTransform.greenOffset = 40;
    turned->setAlpha(0.75);
    stage->addChild(turned);

    const BlendMode modes[] = {BlendMode::ADD, BlendMode::MULTIPLY, BlendMode::SCREEN, BlendMode::SUBTRACT};
    for (int i = 0; i < 4; ++i) {
        auto blended = placed(pattern, 2 + 15 * i, 28, 1.5);
        blended->blendMode = modes[i];
        stage->addChild(blended);
    }

    // Quads and a textured mesh, clipped by a scroll rectangle to 40×14 at (4, 46).
    auto window = rt::make<Sprite>();
    window->x = 4, window->y = 46;
    window->scrollRect = Rectangle{2, 0, 40, 14};
    auto mesh = rt::make<Sprite>();
    Graphics& g = *mesh->graphics();
    g.beginBitmapFill(pattern, nullptr, false, false);
    const std::vector<double> rects = {0, 0, 4, 4, 4, 4, 4, 4};
    const std::vector<double> transforms = {2, 0, 0, 2, 0, 0, 0, 3, -3, 0, 24, 0};
    g.drawQuads(rects, {}, transforms);
    const std::vector<double> vertices = {26, 0, 50, 2, 30, 14};
    const std::vector<double> uvs = {0, 0, 1, 0, 0, 1};
    g.drawTriangles(vertices, {}, uvs);
    g.endFill();
    window->addChild(mesh);
    stage->addChild(window);

    // Tinted quads at (2, 2): the pattern tinted orange, and below it faded to 0x99.
    auto tinted = rt::make<Sprite>();
    tinted->x = 2, tinted->y = 2;
    Graphics& t = *tinted->graphics();
    t.beginBitmapFill(pattern, nullptr, false, false);
    const std::vector<double> tintRects = {0, 0, 8, 8, 0, 0, 8, 8};
    const std::vector<double> tintTransforms = {1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 10};
    const std::vector<uint32_t> colors = {0xFFFF8040, 0x99FFFFFF};
    t.drawTintedQuads(tintRects, tintTransforms, colors);
    t.endFill();
    stage->addChild(tinted);
    return stage;
}

}  // namespace

class SoftwareRendererTest : public GlFixture {
protected:
    // Pixels of the stage's frame that the CPU draws more than 3 per channel away from GL, and
    // the first of them.
    int differingPixels(Stage& stage, std::string& first) {
        stage.render(*renderer_);
        const rt::Ref<BitmapData> gl = renderer_->readFrame();
        SoftwareRenderer software;
        stage.render(software);
        cpu = software.readFrame();
        EXPECT_EQ(cpu->width(), gl->width());
        EXPECT_EQ(cpu->height(), gl->height());
        int differing = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (!colorNear(cpu->getPixel32(x, y), gl->getPixel32(x, y), 3)) {
                    if (first.empty()) first = std::to_string(x) + "," + std::to_string(y);
                    ++differing;
                }
        return differing;
    }

    rt::Ref<BitmapData> cpu;
};

// The same display list drawn on the CPU and through GL gives the same frame, but for a few
// pixels on the edges of turned shapes where the two rasterise a pixel centre apart.
TEST_F(SoftwareRendererTest, DrawsTheDisplayListAsGlDoes) {
    std::string first;
    EXPECT_LE(differingPixels(*scene(), first), kWidth * kHeight / 100) << "first at " << first;
    // Spot checks that the scene is there at all: the clipped mesh, the ground, the tinted quads.
    EXPECT_TRUE(colorNear(cpu->getPixel32(5, 47), 0xFFFF0000));
    EXPECT_TRUE(colorNear(cpu->getPixel32(2, 61), 0xFF808080));
    EXPECT_TRUE(colorNear(cpu->getPixel32(7, 3), 0xFF008000));
    EXPECT_TRUE(colorNear(cpu->getPixel32(7, 13), 0xFF0DAC1A));
}

// Every blend mode combines a half-transparent pattern with the pixels below as GL's blending does.
TEST_F(SoftwareRendererTest, BlendModesAsGlBlends) {
    for (uint8_t m = 0; m <= uint8_t(BlendMode::SUBTRACT); ++m) {
        const BlendMode mode = BlendMode(m);
        SCOPED_TRACE(std::string(blendModeName(mode)));
        auto stage = rt::make<Stage>(64, 64, 0x000000);
        auto ground = rt::make<Sprite>();
        ground->graphics()->beginFill(0x3080C0, 0.75);
        ground->graphics()->drawRect(0, 0, 64, 64);
        ground->graphics()->endFill();
        stage->addChild(ground);
        auto blended = placed(quarters(), 8, 8, 6);
        blended->blendMode = mode;
        stage->addChild(blended);
        std::string first;
        EXPECT_EQ(differingPixels(*stage, first), 0) << "first at " << first;
    }
}
