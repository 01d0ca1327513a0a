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
    explicit GraphicsShader(std::string fragmentSource = {}, std::string vertexSource = {});
};

}  // namespace platform
