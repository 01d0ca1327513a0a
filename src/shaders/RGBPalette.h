#pragma once

#include <cstdint>

#include "runtime/Reflect.h"
#include "shaders/RGBPaletteShader.h"

// A note colour palette: the colours that replace a texel's red, green and blue weights (their
// alpha bytes are ignored) and the strength of the replacement, with the one shader that shows
// them. The setters keep the shader's uniforms equal to the fields; `copyValues` writes the
// uniforms alone. The initial values map every texel onto itself.
class RGBPalette : public rt::Object {
    RT_CLASS(RGBPalette);

public:
    RGBPalette();

    rt::Ref<RGBPaletteShader> shader;
    uint32_t r = 0;
    uint32_t g = 0;
    uint32_t b = 0;
    double mult = 0;

    uint32_t set_r(uint32_t color);
    uint32_t set_g(uint32_t color);
    uint32_t set_b(uint32_t color);
    // Clamped to 0..1.
    double set_mult(double value);

    // The source's uniform values into this shader's (elements the source lacks read as 0); a
    // null source only sets this shader's strength to 0. The fields are left as they were.
    void copyValues(const rt::Ref<RGBPalette>& source);
};
