#pragma once

#include "objects/PixelSplashShader.h"
#include "runtime/Reflect.h"
#include "shaders/RGBPalette.h"

// One splash's hold on its own PixelSplashShader: the recolouring switch, the block size, and
// the palette values the splash hands over before each burst. Splashes on screen together each
// have a shader of their own, so they can show different colours and block sizes.
class PixelSplashShaderRef : public rt::Object {
    RT_CLASS(PixelSplashShaderRef);

public:
    // Black colours, recolouring on, and blocks of `PlayState.daPixelZoom` texels on pixel
    // stages (single texels elsewhere).
    PixelSplashShaderRef();

    rt::Ref<PixelSplashShader> shader;
    // Whether the recolouring is on; the setter writes `mult`.
    bool enabled = true;
    // Block size in texels; the setter writes `uBlocksize`.
    double pixelAmount = 1;

    // The palette's colour and strength uniforms (elements it lacks read as 0), leaving
    // `enabled` as it was; without a palette, `enabled` goes false and the colours stay.
    void copyValues(const rt::Ref<RGBPalette>& palette);
    // All three colours black; strength and block size stay.
    void reset();
    bool set_enabled(bool value);
    double set_pixelAmount(double value);
};
