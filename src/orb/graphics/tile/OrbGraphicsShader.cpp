#include "orb/graphics/tile/OrbGraphicsShader.h"

const char* const OrbGraphicsShader::defaultVertexSource = R"(attribute float openfl_Alpha;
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

attribute float alpha;
attribute vec4 colorMultiplier;
attribute vec4 colorOffset;
uniform bool hasColorTransform;

void main(void)
{
	openfl_Alphav = openfl_Alpha;
	openfl_TextureCoordv = openfl_TextureCoord;

	if (openfl_HasColorTransform)
	{
		openfl_ColorMultiplierv = openfl_ColorMultiplier;
		openfl_ColorOffsetv = openfl_ColorOffset / 255.0;
	}

	gl_Position = openfl_Matrix * openfl_Position;

	openfl_Alphav = openfl_Alpha * alpha;

	if (hasColorTransform)
	{
		openfl_ColorOffsetv = colorOffset / 255.0;
		openfl_ColorMultiplierv = colorMultiplier;
	}
}
)";

const char* const OrbGraphicsShader::defaultFragmentSource = R"(varying float openfl_Alphav;
varying vec4 openfl_ColorMultiplierv;
varying vec4 openfl_ColorOffsetv;
varying vec2 openfl_TextureCoordv;

uniform bool openfl_HasColorTransform;
uniform vec2 openfl_TextureSize;
uniform sampler2D bitmap;

uniform bool hasTransform;
uniform bool hasColorTransform;

vec4 orb_texture2D(sampler2D bitmap, vec2 coord)
{
	vec4 color = texture2D(bitmap, coord);

	if (!hasTransform)
	{
		return color;
	}

	if (color.a == 0.0)
	{
		return vec4(0.0, 0.0, 0.0, 0.0);
	}

	if (!hasColorTransform)
	{
		return color * openfl_Alphav;
	}

	color = vec4(color.rgb / color.a, color.a);

	mat4 colorMultiplier = mat4(0);
	colorMultiplier[0][0] = openfl_ColorMultiplierv.x;
	colorMultiplier[1][1] = openfl_ColorMultiplierv.y;
	colorMultiplier[2][2] = openfl_ColorMultiplierv.z;
	colorMultiplier[3][3] = openfl_ColorMultiplierv.w;

	color = clamp(openfl_ColorOffsetv + (color * colorMultiplier), 0.0, 1.0);

	if (color.a > 0.0)
	{
		return vec4(color.rgb * color.a * openfl_Alphav, color.a * openfl_Alphav);
	}

	return vec4(0.0, 0.0, 0.0, 0.0);
}

void main(void)
{
	gl_FragColor = orb_texture2D(bitmap, openfl_TextureCoordv);
}
)";

OrbGraphicsShader::OrbGraphicsShader(std::string fragmentSource, std::string vertexSource)
    : platform::GraphicsShader(fragmentSource.empty() ? defaultFragmentSource : std::move(fragmentSource),
                               vertexSource.empty() ? defaultVertexSource : std::move(vertexSource)),
      alpha(parameter("alpha")),
      colorMultiplier(parameter("colorMultiplier")),
      colorOffset(parameter("colorOffset")),
      hasColorTransform(parameter("hasColorTransform")),
      hasTransform(parameter("hasTransform")),
      bitmap(input("bitmap")) {}

RT_REFLECT(OrbGraphicsShader, "orb.graphics.tile.OrbGraphicsShader", platform::GraphicsShader) {
    r.construct([](rt::Args) { return rt::make<OrbGraphicsShader>(); });
    r.field("alpha", &OrbGraphicsShader::alpha);
    r.field("colorMultiplier", &OrbGraphicsShader::colorMultiplier);
    r.field("colorOffset", &OrbGraphicsShader::colorOffset);
    r.field("hasColorTransform", &OrbGraphicsShader::hasColorTransform);
    r.field("hasTransform", &OrbGraphicsShader::hasTransform);
    r.field("bitmap", &OrbGraphicsShader::bitmap);
}
