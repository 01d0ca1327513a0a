#pragma once

#include <array>

#include "orb/graphics/tile/OrbGraphicsShader.h"
#include "platform/display/ShaderParameter.h"
#include "runtime/Reflect.h"

// The note-colour program: every texel becomes the sum of the colours `r`, `g` and `b` weighted
// by its own red, green and blue channels (each component saturating at 1), blended with the
// texel by the strength `mult`. The vertex program is the engine's default one.
class RGBPaletteShader : public OrbGraphicsShader {
    RT_CLASS(RGBPaletteShader);

public:
    RGBPaletteShader();

    // The palette's uniforms: three colour components each for `r`, `g`, `b`, one for `mult`.
    rt::Ref<platform::ShaderParameter> r;
    rt::Ref<platform::ShaderParameter> g;
    rt::Ref<platform::ShaderParameter> b;
    rt::Ref<platform::ShaderParameter> mult;

    // What the fragment program makes of a texel as the engine header hands it over
    // (premultiplied red, green, blue, alpha in 0..1) with the uniforms as they are now; without
    // `hasTransform` the program passes texels through unchanged.
    std::array<double, 4> recolour(const std::array<double, 4>& texel, bool transformed = true) const;
};
