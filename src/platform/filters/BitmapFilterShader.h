#pragma once

#include <string>

#include "platform/display/Shader.h"
#include "runtime/Reflect.h"

namespace platform {

// A shader of one filter pass. The pass's input image is the sampler `openfl_Texture` (its size in
// pixels `openfl_TextureSize`), sampled at the varying `openfl_TextureCoordv`; the default vertex
// program passes the coordinate on. An empty source takes the default: the vertex program, or a
// fragment program that copies the input.
class BitmapFilterShader : public Shader {
    RT_CLASS(BitmapFilterShader);

public:
    // The fragment declarations every filter program starts with.
    static const char* const fragmentHeader;

    explicit BitmapFilterShader(std::string fragmentSource = {}, std::string vertexSource = {});
};

}  // namespace platform
