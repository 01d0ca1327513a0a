#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "../orb/sprite/SpriteFixture.h"
#include "shaders/RGBPalette.h"

namespace {

using RGBPaletteDraw = SpriteFixture;

// Straight ARGB as 0..1 texel (premultiplied, as the engine header hands it to the program).
std::array<double, 4> premultiplied(uint32_t argb, double alpha) {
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

// Sprites of one solid colour each, drawn through one palette, read back against the reference
// formula: a channel-weighted sum that saturates, blended by the strength, alpha kept.
TEST_F(RGBPaletteDraw, DrawnPixelsMatchTheReferenceFormula) {
    window();
    auto palette = rt::make<RGBPalette>();
    palette->set_r(0xFF336699);
    palette->set_g(0xFFCC8000);
    palette->set_b(0xFF0040FF);
    struct Case {
        uint32_t texel;
        double alpha, mult;
    };
    const Case cases[] = {
        {0xFFFF0000, 1, 1},    {0xFF00FF00, 1, 1},   {0xFF804020, 1, 1},
        {0xFFFFFFFF, 1, 1},    // the sum saturates in every component
        {0xFFFF8000, 1, 0.5},  {0xFF40C0FF, 0.5, 0.75},
    };
    for (const Case& c : cases) {
        palette->set_mult(c.mult);
        auto sprite = solid(8, 8, c.texel);
        sprite->shader = palette->shader;
        sprite->set_alpha(c.alpha);
        sprite->setPosition(4, 4);
        sprite->draw();
        const uint32_t expected = overBlack(palette->shader->recolour(premultiplied(c.texel, c.alpha)));
        const uint32_t got = rendered()->getPixel32(6, 6);
        EXPECT_TRUE(near(got, expected)) << std::hex << c.texel << ": " << got << " vs " << expected;
        camera->clearDrawStack();
    }
}

// A new palette, and any palette at strength 0, draws exactly as the engine's default shader;
// a transparent texel stays transparent.
TEST_F(RGBPaletteDraw, NeutralPalettesAndTransparentTexelsDrawUnchanged) {
    window();
    auto fresh = rt::make<RGBPalette>();
    auto off = rt::make<RGBPalette>();
    off->set_r(0xFF00FF00);
    off->set_mult(0);
    for (uint32_t texel : {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFF804020u}) {
        auto plain = solid(8, 8, texel);
        plain->setPosition(0, 0);
        plain->draw();
        const uint32_t reference = rendered()->getPixel32(2, 2);
        camera->clearDrawStack();
        for (const rt::Ref<RGBPalette>& palette : {fresh, off}) {
            auto sprite = solid(8, 8, texel);
            sprite->shader = palette->shader;
            sprite->draw();
            EXPECT_EQ(rendered()->getPixel32(2, 2), reference) << std::hex << texel;
            camera->clearDrawStack();
        }
    }
    auto clear = solid(8, 8, 0x00FFFFFF);
    clear->shader = off->shader;
    off->set_mult(1);
    clear->draw();
    EXPECT_EQ(rendered()->getPixel32(2, 2), 0xFF000000u);
}

}  // namespace
