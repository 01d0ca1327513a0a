#include "platform/display/Graphics.h"

#include <algorithm>
#include <cmath>

namespace platform {

void Graphics::clear() {
    commands_.clear();
    fills_.clear();
    params_.clear();
    inputs_.clear();
    floats_.clear();
    ints_.clear();
    fill_.reset();
    blend_.reset();
}

Graphics::Fill& Graphics::startFill(FillKind kind, const Matrix* matrix) {
    fill_ = uint32_t(fills_.size());
    Fill& f = fills_.emplace_back();
    f.kind = kind;
    if (matrix) f.hasMatrix = true, f.matrix = *matrix;
    return f;
}

void Graphics::beginFill(uint32_t rgb, double alpha) {
    const double a = std::clamp(alpha, 0.0, 1.0);
    startFill(FillKind::Solid, nullptr).argb = (uint32_t(std::lround(a * 255)) << 24) | (rgb & 0xFFFFFF);
}

void Graphics::beginBitmapFill(const rt::Ref<BitmapData>& bitmap, const Matrix* matrix, bool repeat, bool smooth) {
    if (!bitmap) return endFill();
    Fill& f = startFill(FillKind::Bitmap, matrix);
    f.bitmap = bitmap;
    f.repeat = repeat;
    f.smooth = smooth;
}

void Graphics::beginShaderFill(const rt::Ref<Shader>& shader, const Matrix* matrix) {
    if (!shader) return endFill();
    Fill& f = startFill(FillKind::Shader, matrix);
    f.shader = shader;
    f.layoutVersion = shader->layoutVersion();
    // Snapshot the values now: the same shader object is refilled for later batches.
    f.params.offset = uint32_t(params_.size());
    const auto& parameters = shader->parameters();
    for (uint32_t i = 0; i < parameters.size(); ++i)
        if (!parameters[i]->value.empty()) params_.push_back({i, pushFloats(parameters[i]->value)});
    f.params.count = uint32_t(params_.size()) - f.params.offset;
    f.inputs.offset = uint32_t(inputs_.size());
    const auto& inputs = shader->inputs();
    for (uint32_t i = 0; i < inputs.size(); ++i)
        inputs_.push_back({i, inputs[i]->input, inputs[i]->filter, inputs[i]->wrap});
    f.inputs.count = uint32_t(inputs.size());
}

void Graphics::endFill() { fill_.reset(); }

void Graphics::overrideBlendMode(std::optional<BlendMode> mode) { blend_ = mode; }

void Graphics::drawRect(double x, double y, double width, double height) {
    if (!fill_) return;  // nothing is drawn without a fill
    const double rect[4] = {x, y, width, height};
    addCommand({CommandKind::Rect, TriangleCulling::NONE, {}, 0, pushFloats(rect), {}, {}});
}

void Graphics::drawQuads(std::span<const double> rects, std::span<const int32_t> indices,
                         std::span<const double> transforms) {
    if (!fill_) return;
    addCommand({CommandKind::Quads, TriangleCulling::NONE, {}, 0, pushFloats(rects), pushInts(indices),
                pushFloats(transforms)});
}

void Graphics::drawTriangles(std::span<const double> vertices, std::span<const int32_t> indices,
                             std::span<const double> uvtData, TriangleCulling culling) {
    if (!fill_) return;
    addCommand({CommandKind::Triangles, culling, {}, 0, pushFloats(vertices), pushInts(indices),
                pushFloats(uvtData)});
}

void Graphics::addCommand(Command command) {
    command.fill = *fill_;
    command.blend = blend_;
    commands_.push_back(command);
}

Graphics::Range Graphics::pushFloats(std::span<const double> values) {
    const Range r{uint32_t(floats_.size()), uint32_t(values.size())};
    floats_.insert(floats_.end(), values.begin(), values.end());
    return r;
}

Graphics::Range Graphics::pushInts(std::span<const int32_t> values) {
    const Range r{uint32_t(ints_.size()), uint32_t(values.size())};
    ints_.insert(ints_.end(), values.begin(), values.end());
    return r;
}

RT_REFLECT(Graphics, "openfl.display.Graphics", rt::Object) {
    r.construct([](rt::Args) { return rt::make<Graphics>(); });
    r.method("clear", &Graphics::clear);
    r.method("beginFill", &Graphics::beginFill, {0, 1.0});
    r.method("endFill", &Graphics::endFill);
    r.method("drawRect", &Graphics::drawRect);
}

}  // namespace platform
