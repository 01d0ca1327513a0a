#include <gtest/gtest.h>

#include "orb/OrbSprite.h"
#include "runtime/ClassInfo.h"
#include "shaders/RGBPalette.h"
#include "shaders/RGBShaderReference.h"

namespace {

std::vector<double> channels(uint32_t color) {
    return {((color >> 16) & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0, (color & 0xFF) / 255.0};
}

TEST(RGBPalette, SettersKeepTheUniformsAndClampTheStrength) {
    auto made = rt::make<RGBPalette>();
    RGBPalette& palette = *made;
    EXPECT_EQ(palette.shader->r->value, channels(0xFF0000));
    EXPECT_EQ(palette.shader->g->value, channels(0x00FF00));
    EXPECT_EQ(palette.shader->b->value, channels(0x0000FF));
    EXPECT_EQ(palette.shader->mult->value, std::vector<double>{1.0});

    EXPECT_EQ(palette.set_g(0x80336699), 0x80336699u);
    EXPECT_EQ(palette.shader->g->value, channels(0x336699));  // the alpha byte plays no part
    for (auto [given, stored] : {std::pair{1.5, 1.0}, {-0.2, 0.0}, {0.25, 0.25}}) {
        EXPECT_EQ(palette.set_mult(given), stored);
        EXPECT_EQ(palette.mult, stored);
        EXPECT_EQ(palette.shader->mult->value, std::vector<double>{stored});
    }

    // By name, the colour fields go through their setters.
    const rt::Value byName(made);
    rt::setProperty(byName, "r", rt::Value(-65536));
    EXPECT_EQ(palette.r, 0xFFFF0000u);
    EXPECT_EQ(palette.shader->r->value, channels(0xFF0000));
    EXPECT_EQ(rt::getProperty(rt::getField(rt::getField(byName, "shader"), "mult"), "value").toString(), "[0.25]");
}

TEST(RGBPalette, CopyValuesWritesOnlyTheUniforms) {
    auto sourcePalette = rt::make<RGBPalette>(), targetPalette = rt::make<RGBPalette>();
    RGBPalette &source = *sourcePalette, &target = *targetPalette;
    source.set_r(0xFF102030);
    source.set_mult(0.5);
    source.shader->b->value.resize(1);  // a short list reads as 0 beyond its end
    target.shader->g->value.clear();    // a short target list grows
    target.copyValues(sourcePalette);
    EXPECT_EQ(target.shader->r->value, channels(0x102030));
    EXPECT_EQ(target.shader->g->value, channels(0x00FF00));
    EXPECT_EQ(target.shader->b->value, (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(target.shader->mult->value, std::vector<double>{0.5});
    EXPECT_EQ(target.r, 0xFFFF0000u);
    EXPECT_EQ(target.mult, 1.0);

    // Null switches the recolouring off but leaves the field as it was.
    target.copyValues(nullptr);
    EXPECT_EQ(target.shader->mult->value, std::vector<double>{0.0});
    EXPECT_EQ(rt::getProperty(rt::Value(targetPalette), "mult").toFloat(), 1.0);
}

TEST(RGBShaderReference, CopiesThePaletteOnTheFirstDifferingChangeOnly) {
    auto shared = rt::make<RGBPalette>();
    auto first = rt::make<OrbSprite>(), second = rt::make<OrbSprite>();
    auto refA = rt::make<RGBShaderReference>(first.get(), shared);
    auto refB = rt::make<RGBShaderReference>(second.get(), shared);
    RGBShaderReference &a = *refA, &b = *refB;
    EXPECT_EQ(first->shader, shared->shader);
    EXPECT_EQ(a.r, shared->r);
    EXPECT_EQ(a.mult, 1.0);

    // The value the shared palette already has: no copy, nothing changes for anyone.
    EXPECT_EQ(a.set_g(0xFF00FF00), 0xFF00FF00u);
    EXPECT_EQ(a.parent, shared);
    EXPECT_TRUE(a.allowNew);

    // A new colour: a private palette with the shared g, b and mult and the new r.
    EXPECT_EQ(a.set_r(0xFF123456), 0xFF123456u);
    ASSERT_NE(a.parent, shared);
    EXPECT_FALSE(a.allowNew);
    EXPECT_EQ(first->shader, a.parent->shader);
    EXPECT_EQ(a.parent->r, 0xFF123456u);
    EXPECT_EQ(a.parent->g, shared->g);
    EXPECT_EQ(a.parent->b, shared->b);
    EXPECT_EQ(a.parent->mult, shared->mult);
    EXPECT_EQ(shared->r, 0xFFFF0000u);
    // The copy's shader has uniforms of its own: the shared palette still draws its colour.
    ASSERT_NE(a.parent->shader->r, shared->shader->r);
    EXPECT_EQ(shared->shader->r->value, (std::vector<double>{1, 0, 0}));
    EXPECT_EQ(a.parent->shader->r->value, (std::vector<double>{0x12 / 255.0, 0x34 / 255.0, 0x56 / 255.0}));
    EXPECT_EQ(second->shader, shared->shader);
    const RGBPalette* copy = a.parent.get();
    a.set_mult(2.0);
    EXPECT_EQ(a.mult, 1.0);  // clamped by the palette
    a.set_b(0xFF000000);
    EXPECT_EQ(a.parent.get(), copy);  // no second copy

    // Pinned to the shared palette by a script: changes reach every sprite that shares it.
    rt::setField(rt::Value(refB), "allowNew", rt::Value(false));
    rt::setProperty(rt::Value(refB), "r", rt::Value(-16777216 + 0x0000FF));
    EXPECT_EQ(b.parent, shared);
    EXPECT_EQ(shared->r, 0xFF0000FFu);
}

TEST(RGBShaderReference, EnabledShowsTheParentShaderOrNone) {
    auto shared = rt::make<RGBPalette>();
    auto sprite = rt::make<OrbSprite>();
    auto made = rt::make<RGBShaderReference>(sprite.get(), shared);
    RGBShaderReference& ref = *made;
    ref.set_enabled(false);
    EXPECT_EQ(sprite->shader, nullptr);
    // Cloning while disabled still puts the new palette's shader on the sprite.
    ref.cloneOriginal();
    EXPECT_EQ(sprite->shader, ref.parent->shader);
    EXPECT_FALSE(ref.enabled);
    ref.set_enabled(false);
    rt::setProperty(rt::Value(made), "enabled", rt::Value(true));
    EXPECT_EQ(sprite->shader, ref.parent->shader);
    EXPECT_NE(ref.parent, shared);
}

TEST(RGBShaderReference, ScriptsCreateTheClassesByName) {
    const rt::Value palette = rt::ClassInfo::byName("shaders.RGBPalette")->construct({});
    ASSERT_NE(palette.as<RGBPalette>(), nullptr);
    auto sprite = rt::make<OrbSprite>();
    const rt::Value args[] = {rt::Value(sprite), palette};
    const rt::Value ref = rt::ClassInfo::byName("shaders.RGBShaderReference")->construct(args);
    ASSERT_NE(ref.as<RGBShaderReference>(), nullptr);
    EXPECT_EQ(rt::getField(ref, "_original"), palette);
    EXPECT_EQ(sprite->shader.get(), palette.as<RGBPalette>()->shader.get());
    rt::callMethod(ref, "set_g", std::span<const rt::Value>(std::vector<rt::Value>{rt::Value(7)}));
    EXPECT_NE(rt::getField(ref, "parent"), palette);
    EXPECT_NE(rt::ClassInfo::byName("shaders.RGBPaletteShader"), nullptr);
}

}  // namespace
