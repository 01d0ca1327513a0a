/*
 * Builds the fragment shader that multiplies an image by a mask's alpha, and starts the mask with
 * no displacement.
 */
#include "orbanimate/filters/MaskShader.h"

namespace {

const std::string& maskFragmentSource() {
    // Sampling past the edge can still return some alpha, depending on the wrap mode, so the
    // shader zeroes it outside 0..1.
    static const std::string source = OrbGraphicsShader::defaultFragmentHeader() + R"(
uniform sampler2D mainPalette;
uniform vec2 relativePos;

void main(void)
{
	vec2 uv = openfl_TextureCoordv;
	vec2 maskPos = uv + relativePos;
	float maskAlpha = texture2D(mainPalette, maskPos).a;
	if (maskPos.x < 0.0 || maskPos.x > 1.0 || maskPos.y < 0.0 || maskPos.y > 1.0)
	{
		maskAlpha = 0.0;
	}
	gl_FragColor = texture2D(bitmap, uv) * maskAlpha;
}
)";
    return source;
}

}  // namespace

MaskShader::MaskShader() : OrbGraphicsShader(maskFragmentSource()) { parameter("relativePos")->value = {0.0, 0.0}; }

RT_REFLECT(MaskShader, "orbanimate.filters.MaskShader", OrbGraphicsShader) {
    r.construct([](rt::Args) { return rt::make<MaskShader>(); });
}
