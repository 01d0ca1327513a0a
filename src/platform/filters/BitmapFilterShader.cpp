/*
 * Supplies the default vertex and fragment programs of a filter pass and puts them in wherever a
 * source is empty.
 */
#include "platform/filters/BitmapFilterShader.h"

namespace platform {

namespace {

const char* const kVertexSource = R"(attribute vec4 openfl_Position;
attribute vec2 openfl_TextureCoord;
varying vec2 openfl_TextureCoordv;
uniform mat4 openfl_Matrix;
uniform vec2 openfl_TextureSize;

void main(void)
{
	openfl_TextureCoordv = openfl_TextureCoord;
	gl_Position = openfl_Matrix * openfl_Position;
}
)";

}  // namespace

// The varying must keep the name and type the vertex program declares, or the two programs won't
// link.
const char* const BitmapFilterShader::fragmentHeader = R"(varying vec2 openfl_TextureCoordv;
uniform sampler2D openfl_Texture;
uniform vec2 openfl_TextureSize;
)";

// Each source is defaulted separately, so a filter can give just a fragment program. A given
// fragment source is used as it is, without the header, and must bring its own declarations.
BitmapFilterShader::BitmapFilterShader(std::string fragmentSource, std::string vertexSource)
    : Shader(fragmentSource.empty()
                 ? std::string(fragmentHeader) +
                       "\nvoid main(void)\n{\n\tgl_FragColor = texture2D(openfl_Texture, openfl_TextureCoordv);\n}\n"
                 : std::move(fragmentSource),
             vertexSource.empty() ? kVertexSource : std::move(vertexSource)) {}

RT_REFLECT(BitmapFilterShader, "openfl.filters.BitmapFilterShader", Shader) {
    r.construct([](rt::Args a) { return rt::make<BitmapFilterShader>(a.str(0), a.str(1)); });
}

}  // namespace platform
