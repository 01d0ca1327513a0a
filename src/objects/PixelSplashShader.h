#pragma once

#include <array>

#include "orb/graphics/tile/OrbGraphicsShader.h"
#include "platform/display/ShaderParameter.h"
#include "runtime/Reflect.h"

// The program of hit splashes: the note palette's recolouring (RGBPaletteShader, with the same
// uniforms `r`, `g`, `b` and `mult`), sampled in blocks of `uBlocksize` texels so that splashes
// on pixel stages match the enlarged pixel art. Every fragment of a block shows the texel at the
// block's corner. The vertex program is the engine's default one.
class PixelSplashShader : public OrbGraphicsShader {
    RT_CLASS(PixelSplashShader);

public:
    PixelSplashShader();

    rt::Ref<platform::ShaderParameter> r;
    rt::Ref<platform::ShaderParameter> g;
    rt::Ref<platform::ShaderParameter> b;
    rt::Ref<platform::ShaderParameter> mult;
    rt::Ref<platform::ShaderParameter> uBlocksize;

    // The texture coordinate the fragment program samples for a fragment at `coord` on a texture
    // of `textureSize` texels: the corner of the block that holds it.
    std::array<double, 2> blockCorner(const std::array<double, 2>& coord,
                                      const std::array<double, 2>& textureSize) const;
};
