#include "platform/render/VertexBatch.h"

#include <algorithm>

namespace platform {

void VertexBatch::start(const ShaderProgram& program) {
    program_ = &program;
    stride_ = program.stride();
    vertices_.clear();
    indices_.clear();
    template_.assign(size_t(stride_), 0.0f);
    positionOffset_ = textureOffset_ = -1;
    for (const auto& a : program.attributes()) {
        if (a.source == ShaderProgram::Source::Position) positionOffset_ = a.offset;
        if (a.source == ShaderProgram::Source::TextureCoord) textureOffset_ = a.offset;
    }
}

void VertexBatch::setCommand(float alpha, const float (&multiplier)[4], const float (&offset)[4],
                             const Graphics* graphics, const Graphics::Fill* fill) {
    using S = ShaderProgram::Source;
    custom_.clear();
    for (const auto& a : program_->attributes()) {
        float* t = template_.data() + a.offset;
        switch (a.source) {
        case S::Alpha: t[0] = alpha; break;
        case S::ColorMultiplier: std::copy_n(multiplier, 4, t); break;
        case S::ColorOffset: std::copy_n(offset, 4, t); break;
        case S::Custom: {
            std::fill_n(t, a.components, a.fallback);
            if (!fill) break;
            const auto& params = graphics->paramValues();
            for (uint32_t i = fill->params.offset; i < fill->params.offset + fill->params.count; ++i) {
                if (params[i].parameter != a.parameter) continue;
                const auto& range = params[i].values;
                custom_.push_back({a.offset, a.components, graphics->floats().data() + range.offset,
                                   range.count / uint32_t(a.components)});
            }
            break;
        }
        default: break;
        }
    }
}

uint32_t VertexBatch::addVertex(float x, float y, float u, float v, uint32_t group) {
    const size_t at = vertices_.size();
    vertices_.insert(vertices_.end(), template_.begin(), template_.end());
    float* out = vertices_.data() + at;
    if (positionOffset_ >= 0) out[positionOffset_] = x, out[positionOffset_ + 1] = y;
    if (textureOffset_ >= 0) out[textureOffset_] = u, out[textureOffset_ + 1] = v;
    for (const CustomValues& c : custom_)
        if (group < c.groups)
            for (int k = 0; k < c.components; ++k) out[c.offset + k] = float(c.values[size_t(group) * c.components + k]);
    return uint32_t(at / size_t(std::max(stride_, 1)));
}

}  // namespace platform
