#pragma once

#include <string>

#include "platform/display/Shader.h"
#include "runtime/Reflect.h"

namespace platform {

// The platform's default graphics shader: samples `bitmap` at openfl_TextureCoord, applies the
// colour transform (openfl_ColorMultiplier/openfl_ColorOffset when openfl_HasColorTransform) to
// the un-premultiplied texel and multiplies by openfl_Alpha. An empty source takes the default.
class GraphicsShader : public Shader {
    RT_CLASS(GraphicsShader);

public:
    // What every graphics shader's sources are built from: the platform's declarations of each
    // program, and the vertex statements that pass alpha, texture coordinate and colour transform
    // on to the fragment program.
    static const char* const vertexHeader;
    static const char* const vertexBody;
    static const char* const fragmentHeader;

    explicit GraphicsShader(std::string fragmentSource = {}, std::string vertexSource = {});
    GraphicsShader(ShaderSource fragmentSource, ShaderSource vertexSource);
};

}  // namespace platform
