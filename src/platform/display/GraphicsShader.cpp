/*
 * Holds the GLSL pieces of the default graphics shader and joins them into complete programs. The
 * vertex program passes alpha, texture coordinate and colour transform on, and the fragment
 * program samples the bitmap and applies them. Each default source is built once, on first use,
 * and stands in when a constructor is given empty text.
 */
#include "platform/display/GraphicsShader.h"

namespace platform {

const char* const GraphicsShader::vertexHeader = R"(attribute float openfl_Alpha;
attribute vec4 openfl_ColorMultiplier;
attribute vec4 openfl_ColorOffset;
attribute vec4 openfl_Position;
attribute vec2 openfl_TextureCoord;

varying float openfl_Alphav;
varying vec4 openfl_ColorMultiplierv;
varying vec4 openfl_ColorOffsetv;
varying vec2 openfl_TextureCoordv;

uniform mat4 openfl_Matrix;
uniform bool openfl_HasColorTransform;
uniform vec2 openfl_TextureSize;
)";

// The colour varyings are written only when a transform is on, so a fragment program may read them
// only under the same test. Offsets come in on a 0 to 255 scale and are divided down to GLSL's 0
// to 1.
const char* const GraphicsShader::vertexBody = R"(	openfl_Alphav = openfl_Alpha;
	openfl_TextureCoordv = openfl_TextureCoord;
	if (openfl_HasColorTransform)
	{
		openfl_ColorMultiplierv = openfl_ColorMultiplier;
		openfl_ColorOffsetv = openfl_ColorOffset / 255.0;
	}
	gl_Position = openfl_Matrix * openfl_Position;
)";

// The varyings must match those of vertexHeader in name and type, or the two programs won't link.
const char* const GraphicsShader::fragmentHeader = R"(varying float openfl_Alphav;
varying vec4 openfl_ColorMultiplierv;
varying vec4 openfl_ColorOffsetv;
varying vec2 openfl_TextureCoordv;

uniform bool openfl_HasColorTransform;
uniform vec2 openfl_TextureSize;
uniform sampler2D bitmap;
)";

namespace {

const ShaderSource& defaultVertexSource() {
    static const ShaderSource source(std::string(GraphicsShader::vertexHeader) + "\nvoid main(void)\n{\n" +
                                     GraphicsShader::vertexBody + "}\n");
    return source;
}

// Texels are premultiplied: the colour transform works on the straight colour, then the result
// is premultiplied again and faded by the alpha.
const ShaderSource& defaultFragmentSource() {
    // The zero alpha test comes first because the transform branch divides by alpha.
    static const ShaderSource source(std::string(GraphicsShader::fragmentHeader) + R"(
void main(void)
{
	vec4 color = texture2D(bitmap, openfl_TextureCoordv);
	if (color.a == 0.0)
	{
		gl_FragColor = vec4(0.0);
	}
	else if (openfl_HasColorTransform)
	{
		color = vec4(color.rgb / color.a, color.a);
		color = clamp(openfl_ColorOffsetv + color * openfl_ColorMultiplierv, 0.0, 1.0);
		gl_FragColor = vec4(color.rgb * color.a, color.a) * openfl_Alphav;
	}
	else
	{
		gl_FragColor = color * openfl_Alphav;
	}
}
)");
    return source;
}

}  // namespace

GraphicsShader::GraphicsShader(std::string fragmentSource, std::string vertexSource)
    : GraphicsShader(ShaderSource(std::move(fragmentSource)), ShaderSource(std::move(vertexSource))) {}

// Each source falls back by itself, so a custom fragment program can run with the default vertex
// program.
GraphicsShader::GraphicsShader(ShaderSource fragmentSource, ShaderSource vertexSource)
    : Shader(fragmentSource.text().empty() ? defaultFragmentSource() : std::move(fragmentSource),
             vertexSource.text().empty() ? defaultVertexSource() : std::move(vertexSource)) {}

RT_REFLECT(GraphicsShader, "openfl.display.GraphicsShader", Shader) {
    r.construct([](rt::Args a) { return rt::make<GraphicsShader>(a.str(0), a.str(1)); });
}

}  // namespace platform
