#include "objects/PixelSplashShader.h"

#include <cmath>

namespace {

// The header's texel already carries the sprite's alpha; it is not applied a second time where
// the recolouring is off.
const std::string& splashFragmentSource() {
    static const std::string source = OrbGraphicsShader::defaultFragmentHeader() + R"(
uniform vec3 r;
uniform vec3 g;
uniform vec3 b;
uniform float mult;
uniform vec2 uBlocksize;

void main(void)
{
	vec2 blocks = openfl_TextureSize / uBlocksize;
	vec4 color = orb_texture2D(bitmap, floor(openfl_TextureCoordv * blocks) / blocks);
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
)";
    return source;
}

double component(const platform::ShaderParameter& p, size_t i) { return i < p.value.size() ? p.value[i] : 0.0; }

}  // namespace

PixelSplashShader::PixelSplashShader()
    : OrbGraphicsShader(splashFragmentSource()),
      r(parameter("r")),
      g(parameter("g")),
      b(parameter("b")),
      mult(parameter("mult")),
      uBlocksize(parameter("uBlocksize")) {}

std::array<double, 2> PixelSplashShader::blockCorner(const std::array<double, 2>& coord,
                                                     const std::array<double, 2>& textureSize) const {
    std::array<double, 2> corner{};
    for (size_t axis = 0; axis < 2; ++axis) {
        const double blocks = textureSize[axis] / component(*uBlocksize, axis);
        corner[axis] = std::floor(coord[axis] * blocks) / blocks;
    }
    return corner;
}

RT_REFLECT(PixelSplashShader, "objects.PixelSplashShader", OrbGraphicsShader) {
    using C = PixelSplashShader;
    r.construct([](rt::Args) { return rt::make<C>(); });
    r.field("r", &C::r);
    r.field("g", &C::g);
    r.field("b", &C::b);
    r.field("mult", &C::mult);
    r.field("uBlocksize", &C::uBlocksize);
}
