/*
 * Builds the default vertex and fragment programs from the platform's declarations plus the
 * batch's own attributes, and ties a shader's parameter objects to what its programs declare. The
 * program texts are put together once, on first use. The constructors swap an empty source for the
 * shared default and then run the binding step, so the standard inputs are set by the time
 * construction ends. When drawing, two flags steer the fragment program: without hasTransform the
 * texel comes back as sampled, and without hasColorTransform only alpha is applied.
 */
#include "orb/graphics/tile/OrbGraphicsShader.h"

const std::string& OrbGraphicsShader::defaultVertexSource() {
    // Colour offsets come in as 0..255 and are divided by 255 to be added to colours in 0..1, so
    // 51 becomes 0.2. The two colour varyings are written only under hasColorTransform, the same
    // flag the fragment program tests before reading them.
    static const std::string source = std::string(vertexHeader) + R"(
attribute float alpha;
attribute vec4 colorMultiplier;
attribute vec4 colorOffset;
uniform bool hasColorTransform;

void main(void)
{
)" + vertexBody + R"(
	openfl_Alphav = openfl_Alpha * alpha;

	if (hasColorTransform)
	{
		openfl_ColorOffsetv = colorOffset / 255.0;
		openfl_ColorMultiplierv = colorMultiplier;
	}
}
)";
    return source;
}

const std::string& OrbGraphicsShader::defaultFragmentHeader() {
    // Texels are premultiplied, so colour is divided by alpha before the colour transform and
    // multiplied back after it. A texel (0.25, 0, 0, 0.5) becomes red 0.5; a red offset of 0.2
    // makes it 0.7, returned as 0.35 at full batch alpha. The early return for zero alpha avoids
    // dividing by zero and also keeps offsets from showing in fully transparent texels.
    static const std::string header = std::string(fragmentHeader) + R"(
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
)";
    return header;
}

const std::string& OrbGraphicsShader::defaultFragmentSource() {
    static const std::string source = defaultFragmentHeader() + R"(
void main(void)
{
	gl_FragColor = orb_texture2D(bitmap, openfl_TextureCoordv);
}
)";
    return source;
}

namespace {

using platform::ShaderSource;

const ShaderSource& sharedDefaultVertexSource() {
    static const ShaderSource source(OrbGraphicsShader::defaultVertexSource());
    return source;
}

const ShaderSource& sharedDefaultFragmentSource() {
    static const ShaderSource source(OrbGraphicsShader::defaultFragmentSource());
    return source;
}

}  // namespace

OrbGraphicsShader::OrbGraphicsShader(std::string fragmentSource, std::string vertexSource)
    : OrbGraphicsShader(ShaderSource(std::move(fragmentSource)), ShaderSource(std::move(vertexSource))) {}

// Each source is tested on its own, so a custom fragment program can go with the default vertex
// program. Binding waits for the body because it looks the inputs up in the base class, which must
// be constructed first.
OrbGraphicsShader::OrbGraphicsShader(ShaderSource fragmentSource, ShaderSource vertexSource)
    : platform::GraphicsShader(
          fragmentSource.text().empty() ? sharedDefaultFragmentSource() : std::move(fragmentSource),
          vertexSource.text().empty() ? sharedDefaultVertexSource() : std::move(vertexSource)) {
    bindStandardInputs();
}

void OrbGraphicsShader::bindStandardInputs() {
    // A declared input is shared with the base class, so writing through the member writes what
    // the program reads.
    const auto declared = [this](const ShaderSource::Declaration& d, bool isUniform) {
        platform::ShaderParameter* found = parameter(*d.name);
        return found ? rt::Ref<platform::ShaderParameter>(found)
                     : rt::make<platform::ShaderParameter>(d.name, d.type, isUniform);
    };
    // The standard inputs as declarations, for those the sources lack: their names made once for all.
    using Declaration = ShaderSource::Declaration;
    static const Declaration standardAlpha = Declaration::of("alpha", "float"),
                             standardColorMultiplier = Declaration::of("colorMultiplier", "vec4"),
                             standardColorOffset = Declaration::of("colorOffset", "vec4"),
                             standardHasColorTransform = Declaration::of("hasColorTransform", "bool"),
                             standardHasTransform = Declaration::of("hasTransform", "bool"),
                             standardBitmap = Declaration::of("bitmap", "sampler2D");
    alpha = declared(standardAlpha, false);
    colorMultiplier = declared(standardColorMultiplier, false);
    colorOffset = declared(standardColorOffset, false);
    hasColorTransform = declared(standardHasColorTransform, true);
    hasTransform = declared(standardHasTransform, true);
    platform::ShaderInput* sampler = input(*standardBitmap.name);
    bitmap = sampler ? rt::Ref<platform::ShaderInput>(sampler) : rt::make<platform::ShaderInput>(standardBitmap.name);
    // Room for what the first draws store (the alphas of two quads, as a note and its sustain
    // drawn with the note's shader; the two flags), so that the frames that first show a sprite
    // with a shader of its own allocate nothing for it.
    alpha->value.reserve(8);
    hasColorTransform->value.reserve(1);
    hasTransform->value.reserve(1);
}

RT_REFLECT(OrbGraphicsShader, "orb.graphics.tile.OrbGraphicsShader", platform::GraphicsShader) {
    r.construct([](rt::Args) { return rt::make<OrbGraphicsShader>(); });
    r.field("alpha", &OrbGraphicsShader::alpha);
    r.field("colorMultiplier", &OrbGraphicsShader::colorMultiplier);
    r.field("colorOffset", &OrbGraphicsShader::colorOffset);
    r.field("hasColorTransform", &OrbGraphicsShader::hasColorTransform);
    r.field("hasTransform", &OrbGraphicsShader::hasTransform);
    r.field("bitmap", &OrbGraphicsShader::bitmap);
}
