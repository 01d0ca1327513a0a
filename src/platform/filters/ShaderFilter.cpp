/*
 * Lends a caller's shader to the filter chain as its single pass. initShader() ignores the pass
 * number and the preserved image and returns the shader as it stands, or null when none is set.
 * The margins are plain fields that scripts fill in, as nothing here derives them.
 */
#include "platform/filters/ShaderFilter.h"

namespace platform {

ShaderFilter::ShaderFilter(rt::Ref<Shader> shader) : shader(std::move(shader)) { numShaderPasses = 1; }

BlendMode ShaderFilter::set_blendMode(BlendMode value) {
    change(shaderBlendMode, value);
    return value;
}

Shader* ShaderFilter::initShader(int, BitmapData*) { return shader.get(); }

// The copy refers to the same shader object, so uniforms set on it affect both filters. Blend mode
// and margins are not constructor arguments and are carried over one by one.
rt::Ref<BitmapFilter> ShaderFilter::clone() const {
    auto copy = rt::make<ShaderFilter>(shader);
    copy->shaderBlendMode = shaderBlendMode;
    copy->topExtension = topExtension, copy->bottomExtension = bottomExtension;
    copy->leftExtension = leftExtension, copy->rightExtension = rightExtension;
    return copy;
}

RT_REFLECT(ShaderFilter, "openfl.filters.ShaderFilter", BitmapFilter) {
    r.construct([](rt::Args a) { return rt::make<ShaderFilter>(rt::Ref<Shader>(a.object<Shader>(0))); });
    r.field("shader", &ShaderFilter::shader);
    r.property("blendMode", &ShaderFilter::blendMode, &ShaderFilter::set_blendMode);
    r.field("topExtension", &ShaderFilter::topExtension);
    r.field("bottomExtension", &ShaderFilter::bottomExtension);
    r.field("leftExtension", &ShaderFilter::leftExtension);
    r.field("rightExtension", &ShaderFilter::rightExtension);
}

}  // namespace platform
