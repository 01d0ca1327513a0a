#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "../orb/sprite/SpriteFixture.h"
#include "objects/PixelSplashShaderRef.h"
#include "platform/display/BitmapData.h"
#include "runtime/ClassInfo.h"
#include "states/PlayState.h"

namespace {

std::vector<double> values(const rt::Ref<platform::ShaderParameter>& p) { return p->value; }

// A texture whose texels all differ, so a read-back tells which texel was sampled.
rt::Ref<platform::BitmapData> ramp(int size) {
    auto bitmap = rt::make<platform::BitmapData>(size, size, true, 0);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            bitmap->setPixel32(x, y,
                               0xFF000000u | uint32_t(x * 10) << 16 | uint32_t(y * 10) << 8 | uint32_t(x + y) * 5);
    return bitmap;
}

// A straight ARGB texel as the engine header hands it over: premultiplied, times the sprite's
// alpha, in 0..1.
std::array<double, 4> headerTexel(uint32_t argb, double alpha) {
    const double a = ((argb >> 24) & 0xFF) / 255.0 * alpha;
    return {((argb >> 16) & 0xFF) / 255.0 * a, ((argb >> 8) & 0xFF) / 255.0 * a, (argb & 0xFF) / 255.0 * a, a};
}

// The frame pixel of a premultiplied result drawn over opaque black.
uint32_t overBlack(const std::array<double, 4>& c) {
    const auto byte = [](double v) { return uint32_t(std::lround(std::min(1.0, v) * 255)); };
    return 0xFF000000u | byte(c[0]) << 16 | byte(c[1]) << 8 | byte(c[2]);
}

bool near(uint32_t got, uint32_t expected) {
    for (int shift : {0, 8, 16, 24})
        if (std::abs(int((got >> shift) & 0xFF) - int((expected >> shift) & 0xFF)) > 2) return false;
    return true;
}

class PixelSplashDraw : public SpriteFixture {
protected:
    // Draws the texture through the splash shader at (0, 0), unscaled and unsmoothed, and
    // compares every drawn pixel with the reference: the texel at the corner of the pixel's
    // block, recoloured by the shader's CPU reference.
    void expectReference(const rt::Ref<platform::BitmapData>& texture, const rt::Ref<PixelSplashShaderRef>& ref,
                         double alpha) {
        auto sprite = rt::make<OrbSprite>();
        sprite->loadGraphic(rt::Value(texture), false, 0, 0, true);
        sprite->set_antialiasing(false);
        sprite->shader = ref->shader;
        sprite->set_alpha(alpha);
        sprite->draw();
        const rt::Ref<platform::BitmapData> frame = rendered();
        const int size = texture->width();
        int mismatches = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const auto corner =
                    ref->shader->blockCorner({(x + 0.5) / size, (y + 0.5) / size}, {double(size), double(size)});
                const uint32_t texel = texture->getPixel32(int(corner[0] * size), int(corner[1] * size));
                const std::array<double, 4> header = headerTexel(texel, alpha);
                const uint32_t expected = overBlack(ref->shader->recolour(header));
                if (!near(frame->getPixel32(x, y), expected) && ++mismatches < 4)
                    ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << frame->getPixel32(x, y)
                                  << " vs " << expected;
            }
        EXPECT_EQ(mismatches, 0);
        EXPECT_EQ(ref->shader->lastError(), "");
        camera->clearDrawStack();
    }
};

TEST_F(PixelSplashDraw, BlocksShowTheTexelAtTheirCorner) {
    window();
    auto ref = rt::make<PixelSplashShaderRef>();
    ref->copyValues(nullptr);
    for (double amount : {6.0, 4.0}) {
        ref->set_pixelAmount(amount);
        expectReference(ramp(24), ref, 1);
    }
    ref->set_pixelAmount(1);
    expectReference(ramp(16), ref, 1);
    // Pixel 11 lies in the second six-texel block, which starts at texel 6.
    ref->set_pixelAmount(6);
    const auto corner = ref->shader->blockCorner({11.5 / 24, 0.5 / 24}, {24, 24});
    EXPECT_DOUBLE_EQ(corner[0], 0.25);
    EXPECT_DOUBLE_EQ(corner[1], 0);
}

TEST_F(PixelSplashDraw, CopiedPalettesRecolourAsTheNotePaletteDoes) {
    window();
    auto palette = rt::make<RGBPalette>();
    palette->set_r(0xFF336699);
    palette->set_g(0xFFCC8000);
    palette->set_b(0xFF0040FF);
    auto ref = rt::make<PixelSplashShaderRef>();
    ref->set_pixelAmount(6);
    for (double mult : {1.0, 0.5}) {
        palette->set_mult(mult);
        ref->copyValues(palette);
        expectReference(ramp(24), ref, 1);
        expectReference(ramp(24), ref, 0.6);
    }
}

// A new reference draws its art black (colours zero, strength 1). Switched off, the art shows
// with the sprite's alpha applied once: opaque red at alpha 0.6 reaches 153, not 92.
TEST_F(PixelSplashDraw, NewReferencesDrawBlackAndSwitchedOffOnesFadeOnce) {
    window();
    auto ref = rt::make<PixelSplashShaderRef>();
    auto red = rt::make<platform::BitmapData>(8, 8, true, 0xFFFF0000);
    auto sprite = rt::make<OrbSprite>();
    sprite->loadGraphic(rt::Value(red), false, 0, 0, true);
    sprite->shader = ref->shader;
    sprite->draw();
    EXPECT_EQ(rendered()->getPixel32(3, 3), 0xFF000000u);
    camera->clearDrawStack();

    ref->copyValues(nullptr);
    sprite->set_alpha(0.6);
    sprite->draw();
    EXPECT_TRUE(near(rendered()->getPixel32(3, 3), 0xFF990000u)) << std::hex << rendered()->getPixel32(3, 3);
}

TEST(PixelSplashShaderRef, ConstructionSettersAndCopies) {
    for (const char* style : {"normal", "pixel"}) {
        PlayState::set_stageUI(style);
        auto ref = rt::make<PixelSplashShaderRef>();
        const double block = std::string(style) == "pixel" ? 6 : 1;
        EXPECT_EQ(ref->pixelAmount, block);
        EXPECT_EQ(values(ref->shader->uBlocksize), (std::vector<double>{block, block}));
        EXPECT_EQ(values(ref->shader->r), (std::vector<double>{0, 0, 0}));
        EXPECT_EQ(values(ref->shader->mult), std::vector<double>{1});
        EXPECT_TRUE(ref->enabled);
    }
    PlayState::set_stageUI("normal");

    auto palette = rt::make<RGBPalette>();
    palette->set_g(0xFF336699);
    palette->set_mult(0.25);
    auto ref = rt::make<PixelSplashShaderRef>();
    ref->copyValues(palette);
    EXPECT_EQ(values(ref->shader->g), values(palette->shader->g));
    EXPECT_EQ(values(ref->shader->mult), std::vector<double>{0.25});

    // Without a palette the recolouring goes off and the colours stay; a later copy brings the
    // strength back but leaves `enabled` as it was.
    ref->copyValues(nullptr);
    EXPECT_EQ(values(ref->shader->mult), std::vector<double>{0});
    EXPECT_EQ(values(ref->shader->g), values(palette->shader->g));
    EXPECT_FALSE(ref->enabled);
    ref->copyValues(palette);
    EXPECT_EQ(values(ref->shader->mult), std::vector<double>{0.25});
    EXPECT_FALSE(ref->enabled);

    // Short source lists read as 0 and the target keeps its length.
    palette->shader->r->value = {0.5};
    palette->shader->mult->value.clear();
    ref->copyValues(palette);
    EXPECT_EQ(values(ref->shader->r), (std::vector<double>{0.5, 0, 0}));
    EXPECT_EQ(values(ref->shader->mult), std::vector<double>{0});
}

TEST(PixelSplashShaderRef, ScriptsWriteThroughTheSetters) {
    const rt::Value ref = rt::ClassInfo::byName("objects.PixelSplashShaderRef")->construct({});
    ASSERT_NE(ref.as<PixelSplashShaderRef>(), nullptr);
    rt::callMethod(ref, "copyValues", std::vector<rt::Value>{rt::Value()});
    rt::callMethod(ref, "reset", {});
    rt::setProperty(ref, "pixelAmount", 6.0);
    const rt::Value shader = rt::getField(ref, "shader");
    EXPECT_EQ(rt::getProperty(rt::getField(shader, "uBlocksize"), "value").toString(), "[6,6]");
    rt::setProperty(ref, "enabled", true);
    EXPECT_EQ(rt::getProperty(rt::getField(shader, "mult"), "value").toString(), "[1]");
    EXPECT_EQ(rt::getProperty(rt::getField(shader, "r"), "value").toString(), "[0,0,0]");
    EXPECT_NE(rt::ClassInfo::byName("objects.PixelSplashShader")->construct({}).as<PixelSplashShader>(), nullptr);
}

}  // namespace
