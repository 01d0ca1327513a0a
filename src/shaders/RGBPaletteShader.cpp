/*
 * Recolours texels by using their red, green and blue as weights for three replacement colours,
 * then blends the result with the original by mult. The GLSL and recolour carry out the same
 * arithmetic, so a change to one needs the same change in the other.
 */
#include "shaders/RGBPaletteShader.h"

#include <algorithm>

namespace {

const platform::ShaderSource& paletteFragmentSource() {
    static const platform::ShaderSource source(OrbGraphicsShader::defaultFragmentHeader() + R"(
uniform vec3 r;
uniform vec3 g;
uniform vec3 b;
uniform float mult;

void main(void)
{
	vec4 color = orb_texture2D(bitmap, openfl_TextureCoordv);
	if (!hasTransform || color.a == 0.0 || mult == 0.0)
	{
		gl_FragColor = color;
		return;
	}

	vec4 newColor = color;
	newColor.rgb = min(color.r * r + color.g * g + color.b * b, vec3(1.0));
	newColor.a = color.a;

	gl_FragColor = mix(color, newColor, mult);
}
)");
    return source;
}

double component(const platform::ShaderParameter& p, size_t i) { return i < p.value.size() ? p.value[i] : 0.0; }

}  // namespace

// The names given to parameter() must match the uniforms declared in the GLSL.
RGBPaletteShader::RGBPaletteShader()
    : OrbGraphicsShader(paletteFragmentSource()),
      r(parameter("r")),
      g(parameter("g")),
      b(parameter("b")),
      mult(parameter("mult")) {}

std::array<double, 4> RGBPaletteShader::recolour(const std::array<double, 4>& texel, bool transformed) const {
    const double strength = component(*mult, 0);
    if (!transformed || texel[3] == 0 || strength == 0) return texel;
    std::array<double, 4> out = texel;
    for (size_t c = 0; c < 3; ++c) {
        // For texel red 0.8 and green 0.6, with r and g both having red 1, the sum 1.4 is capped
        // at 1.0; strength 0.5 then gives 0.5 * 0.8 + 0.5 * 1.0 = 0.9.
        const double replaced =
            std::min(texel[0] * component(*r, c) + texel[1] * component(*g, c) + texel[2] * component(*b, c), 1.0);
        out[c] = (1 - strength) * texel[c] + strength * replaced;
    }
    return out;
}

RT_REFLECT(RGBPaletteShader, "shaders.RGBPaletteShader", OrbGraphicsShader) {
    using C = RGBPaletteShader;
    r.construct([](rt::Args) { return rt::make<C>(); });
    r.field("r", &C::r);
    r.field("g", &C::g);
    r.field("b", &C::b);
    r.field("mult", &C::mult);
}
