/*
 * Keeps a splash's switch and block size in step with the uniforms of its own shader, and copies
 * palette values into that shader. Writes go through the setters, because assigning a field
 * directly would leave the uniform as it was. Copied values are a snapshot, so later palette
 * changes show only after another copyValues.
 */
#include "objects/PixelSplashShaderRef.h"

#include "states/PlayState.h"

namespace {

// The first `count` elements of the source into the target, lengthened as needed; elements the
// source lacks read as 0.
void copyElements(platform::ShaderParameter& target, const platform::ShaderParameter& source, size_t count) {
    // Grows but never shrinks the target, so elements past `count` survive.
    if (target.value.size() < count) target.value.resize(count, 0.0);
    for (size_t i = 0; i < count; ++i) target.value[i] = i < source.value.size() ? source.value[i] : 0.0;
}

}  // namespace

PixelSplashShaderRef::PixelSplashShaderRef() : shader(rt::make<PixelSplashShader>()) {
    // The uniform arrays get their first values here, which needs the shader made in the
    // initialiser list.
    reset();
    set_enabled(true);
    set_pixelAmount(PlayState::get_isPixelStage() ? PlayState::daPixelZoom : 1);
}

void PixelSplashShaderRef::copyValues(const rt::Ref<RGBPalette>& palette) {
    if (!palette) {
        set_enabled(false);
        return;
    }
    const RGBPaletteShader& from = *palette->shader;
    copyElements(*shader->r, *from.r, 3);
    copyElements(*shader->g, *from.g, 3);
    copyElements(*shader->b, *from.b, 3);
    // This writes `mult` past set_enabled. Calling set_enabled(true) afterwards replaces the
    // palette's strength, say 0.5, with 1.
    copyElements(*shader->mult, *from.mult, 1);
}

void PixelSplashShaderRef::reset() {
    for (platform::ShaderParameter* colour : {shader->r.get(), shader->g.get(), shader->b.get()})
        colour->value.assign(3, 0.0);
}

bool PixelSplashShaderRef::set_enabled(bool value) {
    enabled = value;
    shader->mult->value.assign(1, value ? 1.0 : 0.0);
    return value;
}

double PixelSplashShaderRef::set_pixelAmount(double value) {
    pixelAmount = value;
    // The same size on both axes keeps blocks square in texels.
    shader->uBlocksize->value.assign({value, value});
    return value;
}

RT_REFLECT(PixelSplashShaderRef, "objects.PixelSplashShaderRef", rt::Object) {
    using C = PixelSplashShaderRef;
    r.construct([](rt::Args) { return rt::make<C>(); });
    r.field("shader", &C::shader);
    // Registered with their setters, so that a write by name also reaches the uniform.
    r.property("enabled", &C::enabled, nullptr, &C::set_enabled);
    r.property("pixelAmount", &C::pixelAmount, nullptr, &C::set_pixelAmount);
    r.method("copyValues", &C::copyValues);
    r.method("reset", &C::reset);
    r.method("set_enabled", &C::set_enabled);
    r.method("set_pixelAmount", &C::set_pixelAmount);
}
