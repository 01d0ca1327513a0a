#pragma once

#include "platform/filters/BitmapFilter.h"

namespace platform {

// Draws the image through a shader of the caller's, in one pass: the shader samples the image as
// `bitmap` (a graphics shader, as mods write them) or `openfl_Texture`, with the coordinates of
// the filtered area running 0..1. Its other uniforms and inputs take the values set on it. A
// shader that does not build leaves the image as it was (see Renderer::drawFilterPass).
class ShaderFilter : public BitmapFilter {
    RT_CLASS(ShaderFilter);

public:
    explicit ShaderFilter(rt::Ref<Shader> shader = nullptr);

    rt::Ref<Shader> shader;

    BlendMode blendMode() const { return shaderBlendMode; }
    BlendMode set_blendMode(BlendMode value);

    Shader* initShader(int pass, BitmapData* preserved) override;
    rt::Ref<BitmapFilter> clone() const override;
};

}  // namespace platform
