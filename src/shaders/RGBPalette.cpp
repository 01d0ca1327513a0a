/*
 * Ties three replacement colours and a strength to a shader created with the palette. The setters
 * update field and uniform together, whereas copyValues touches uniforms alone, so after it the
 * fields may differ from what the shader uses until the setters run again.
 */
#include "shaders/RGBPalette.h"

#include <algorithm>

namespace {

// Drops the top byte and scales the others to 0..1: 0xFFFF8000 gives 1.0, 128/255 (about 0.502)
// and 0.0.
void writeColor(platform::ShaderParameter& uniform, uint32_t color) {
    uniform.value.assign({((color >> 16) & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0, (color & 0xFF) / 255.0});
}

// Element i of the target := element i of the source (0 beyond its end), growing the target.
void copyElement(platform::ShaderParameter& target, const platform::ShaderParameter& source, size_t i) {
    if (target.value.size() <= i) target.value.resize(i + 1, 0.0);
    target.value[i] = i < source.value.size() ? source.value[i] : 0.0;
}

}  // namespace

RGBPalette::RGBPalette() : shader(rt::make<RGBPaletteShader>()) {
    set_r(0xFFFF0000);
    set_g(0xFF00FF00);
    set_b(0xFF0000FF);
    set_mult(1.0);
}

uint32_t RGBPalette::set_r(uint32_t color) {
    r = color;
    writeColor(*shader->r, color);
    return color;
}

uint32_t RGBPalette::set_g(uint32_t color) {
    g = color;
    writeColor(*shader->g, color);
    return color;
}

uint32_t RGBPalette::set_b(uint32_t color) {
    b = color;
    writeColor(*shader->b, color);
    return color;
}

double RGBPalette::set_mult(double value) {
    // Field, uniform and return value all get the clamped number: 1.7 becomes 1.0 and -0.5 becomes
    // 0.0.
    mult = std::min(1.0, std::max(0.0, value));
    shader->mult->value.assign(1, mult);
    return mult;
}

void RGBPalette::copyValues(const rt::Ref<RGBPalette>& source) {
    if (!source) {
        // Element 0 must exist before it is written, so an empty list is grown first.
        if (shader->mult->value.empty()) shader->mult->value.resize(1);
        shader->mult->value[0] = 0;
        return;
    }
    const RGBPaletteShader& from = *source->shader;
    // Numbers are copied, not parameter references, so later changes to the source palette do not
    // reach this one.
    for (size_t i = 0; i < 3; ++i) {
        copyElement(*shader->r, *from.r, i);
        copyElement(*shader->g, *from.g, i);
        copyElement(*shader->b, *from.b, i);
    }
    copyElement(*shader->mult, *from.mult, 0);
}

RT_REFLECT(RGBPalette, "shaders.RGBPalette", rt::Object) {
    using C = RGBPalette;
    r.construct([](rt::Args) { return rt::make<C>(); });
    r.field("shader", &C::shader);
    r.property("r", &C::r, nullptr, &C::set_r);
    r.property("g", &C::g, nullptr, &C::set_g);
    r.property("b", &C::b, nullptr, &C::set_b);
    r.property("mult", &C::mult, nullptr, &C::set_mult);
    r.method("copyValues", &C::copyValues);
}
