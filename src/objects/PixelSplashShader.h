#pragma once

#include <array>

#include "platform/display/ShaderParameter.h"
#include "runtime/Reflect.h"
#include "shaders/RGBPaletteShader.h"

// The program of hit splashes: the note palette's program with its texture read moved to the
// corner of the fragment's block of `uBlocksize` texels, so that every fragment of a block shows
// one texel and splashes on pixel stages match the enlarged pixel art. The recolouring, its
// uniforms and its CPU reference are the palette's.
class PixelSplashShader : public RGBPaletteShader {
    RT_CLASS(PixelSplashShader);

public:
    PixelSplashShader();

    rt::Ref<platform::ShaderParameter> uBlocksize;

    // The texture coordinate the fragment program samples for a fragment at `coord` on a texture
    // of `textureSize` texels.
    std::array<double, 2> blockCorner(const std::array<double, 2>& coord,
                                      const std::array<double, 2>& textureSize) const;
};
