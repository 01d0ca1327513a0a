#include "orb/graphics/tile/OrbDrawQuadsItem.h"

#include "orb/OrbCamera.h"
#include "orb/graphics/OrbGraphic.h"
#include "orb/graphics/frames/OrbFrame.h"
#include "orb/util/OrbColorTransformUtil.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {

// k / 255 for every byte k, exactly as the division gives it.
constexpr std::array<double, 256> kByteFractions = [] {
    std::array<double, 256> fractions{};
    for (int k = 0; k < 256; ++k) fractions[size_t(k)] = k / 255.0;
    return fractions;
}();

// A multiplier as a whole byte (k / 255 exactly), or -1. Only a multiplier in 0..1 can be one;
// adding a half and truncating rounds as std::round does wherever the result can pass the test
// (near a half the test fails for both neighbours), without a call into the maths library.
int wholeByte(double multiplier) {
    if (!(multiplier >= 0 && multiplier <= 1)) return -1;
    const int k = int(multiplier * 255 + 0.5);
    return kByteFractions[size_t(k)] == multiplier ? k : -1;
}

// Appends the values to the array, each with an inline capacity check: no call out while the
// array has room, which it keeps from frame to frame.
template <class... Values>
void append(std::vector<double>& to, Values... values) {
    (to.push_back(values), ...);
}

// The ARGB colour of a transform that the tinted-quads program draws exactly as the default
// shader does: no offsets, and whole-byte multipliers with either a full alpha or no tint (the
// products of two whole bytes round alike however the program orders them). None otherwise.
// No transform, and the neutral one, are white.
std::optional<uint32_t> plainTint(const platform::ColorTransform* t, bool hasOffsets) {
    if (!t) return 0xFFFFFFFF;
    if (hasOffsets) return std::nullopt;
    const int r = wholeByte(t->redMultiplier), g = wholeByte(t->greenMultiplier), b = wholeByte(t->blueMultiplier);
    const int a = wholeByte(t->alphaMultiplier);
    if ((r | g | b | a) < 0) return std::nullopt;
    if (a != 255 && (r & g & b) != 255) return std::nullopt;
    return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

bool isDefaultShader(const OrbGraphicsShader& shader) {
    return shader.glVertexSource() == OrbGraphicsShader::defaultVertexSource() &&
           shader.glFragmentSource() == OrbGraphicsShader::defaultFragmentSource();
}

}  // namespace

OrbDrawQuadsItem::OrbDrawQuadsItem() {
    type = OrbDrawItemType::TILES;
    rects.reserve(4 * QUADS_AT_FIRST);
    transforms.reserve(6 * QUADS_AT_FIRST);
    alphas.reserve(VERTICES_PER_QUAD * QUADS_AT_FIRST);
    tints.reserve(QUADS_AT_FIRST);
    colorMultipliers.reserve(4 * VERTICES_PER_QUAD * QUADS_AT_FIRST);
    colorOffsets.reserve(4 * VERTICES_PER_QUAD * QUADS_AT_FIRST);
}

void OrbDrawQuadsItem::reset() {
    OrbDrawBaseItem::reset();
    rects.clear();
    transforms.clear();
    alphas.clear();
    colorMultipliers.clear();
    colorOffsets.clear();
    tints.clear();
    plainTints = true;
}

void OrbDrawQuadsItem::dispose() {
    OrbDrawBaseItem::dispose();
    rects = {};
    transforms = {};
    alphas = {};
    colorMultipliers = {};
    colorOffsets = {};
    tints = {};
}

void OrbDrawQuadsItem::reserveQuads(int32_t quads) {
    const size_t n = size_t(std::max(quads, 0));
    rects.reserve(4 * n);
    transforms.reserve(6 * n);
    alphas.reserve(VERTICES_PER_QUAD * n);
    tints.reserve(n);
    if (!colored && !hasColorOffsets) return;
    colorMultipliers.reserve(4 * VERTICES_PER_QUAD * n);
    colorOffsets.reserve(4 * VERTICES_PER_QUAD * n);
}

void OrbDrawQuadsItem::addQuad(const OrbFrame& frame, const platform::Matrix& matrix,
                               const platform::ColorTransform* transform) {
    addQuad(frame, matrix, transform, transform && OrbColorTransformUtil::hasRGBAOffsets(*transform));
}

void OrbDrawQuadsItem::addQuad(const OrbFrame& frame, const platform::Matrix& matrix,
                               const platform::ColorTransform* transform, bool hasOffsets) {
    if (rects.empty()) plainTints = !shader && graphics && graphics->shader && isDefaultShader(*graphics->shader);
    const OrbRect& rect = *frame.frame;
    append(rects, rect.x, rect.y, rect.width, rect.height);
    append(transforms, matrix.a, matrix.b, matrix.c, matrix.d, matrix.tx, matrix.ty);
    const double alpha = transform ? transform->alphaMultiplier : 1.0;
    append(alphas, alpha, alpha, alpha, alpha);
    if (plainTints) {
        if (const auto tint = plainTint(transform, hasOffsets)) return tints.push_back(*tint);
        leavePlainTints();
    }
    addVertexColors(transform ? *transform : platform::ColorTransform());
}

void OrbDrawQuadsItem::addVertexColors(const platform::ColorTransform& t) {
    if (!colored && !hasColorOffsets) return;
    // The alpha multiplier reaches the shader through `alphas` only; its place holds 1.
    for (int i = 0; i < VERTICES_PER_QUAD; ++i) {
        colorMultipliers.insert(colorMultipliers.end(), {t.redMultiplier, t.greenMultiplier, t.blueMultiplier, 1.0});
        colorOffsets.insert(colorOffsets.end(), {t.redOffset, t.greenOffset, t.blueOffset, t.alphaOffset});
    }
}

void OrbDrawQuadsItem::leavePlainTints() {
    plainTints = false;
    for (const uint32_t argb : tints) {
        platform::ColorTransform t;
        t.redMultiplier = ((argb >> 16) & 0xFF) / 255.0;
        t.greenMultiplier = ((argb >> 8) & 0xFF) / 255.0;
        t.blueMultiplier = (argb & 0xFF) / 255.0;
        addVertexColors(t);
    }
    tints.clear();
}

bool OrbDrawQuadsItem::drawsTinted(const OrbCamera& camera) const {
    // Without pixels the shader samples the renderer's white texel instead.
    const platform::BitmapData* bitmap = graphics->bitmap.get();
    if (!plainTints || !bitmap || bitmap->disposed() || bitmap->width() == 0) return false;
    // The shader fades by the alpha the canvas is drawn with; the tinted quads' bytes would
    // round such a fade differently.
    double alpha = 1;
    for (const platform::DisplayObject* o = camera.canvas.get(); o; o = o->parent()) alpha *= o->alpha();
    return alpha == 1;
}

void OrbDrawQuadsItem::render(OrbCamera* camera) {
    if (rects.empty() || !graphicDrawable()) return;
    OrbGraphicsShader& s = shader ? *shader : *graphics->shader;
    const bool smooth = camera->antialiasing || antialiasing;
    const auto& canvas = camera->canvas->graphics();
    canvas->overrideBlendMode(blend);
    if (drawsTinted(*camera)) {
        canvas->beginBitmapFill(graphics->bitmap, nullptr, s.bitmap->wrap == platform::TextureWrap::REPEAT, smooth);
        canvas->drawTintedQuads(rects, transforms, tints);
        return OrbDrawBaseItem::render(camera);
    }
    if (plainTints) leavePlainTints();
    s.bitmap->input = graphics->bitmap;
    s.bitmap->filter = smooth ? platform::TextureFilter::LINEAR : platform::TextureFilter::NEAREST;
    s.alpha->assignValues(alphas);
    const bool tinted = colored || hasColorOffsets;
    if (tinted) {
        s.colorMultiplier->assignValues(colorMultipliers);
        s.colorOffset->assignValues(colorOffsets);
    }
    setParameterValue(*s.hasTransform, true);
    setParameterValue(*s.hasColorTransform, tinted);
    canvas->beginShaderFill(rt::Ref<platform::Shader>(&s));
    canvas->drawQuads(rects, {}, transforms);
    OrbDrawBaseItem::render(camera);
}

void OrbDrawQuadsItem::setParameterValue(platform::ShaderParameter& parameter, bool value) {
    if (parameter.value.empty()) parameter.value.resize(1);
    parameter.value[0] = value ? 1.0 : 0.0;
}

RT_REFLECT(OrbDrawQuadsItem, "orb.graphics.tile.OrbDrawQuadsItem", OrbDrawBaseItem) {
    r.construct([](rt::Args) { return rt::make<OrbDrawQuadsItem>(); });
    r.field("shader", &OrbDrawQuadsItem::shader);
    r.field("rects", &OrbDrawQuadsItem::rects);
    r.field("transforms", &OrbDrawQuadsItem::transforms);
    r.field("alphas", &OrbDrawQuadsItem::alphas);
    r.field("colorMultipliers", &OrbDrawQuadsItem::colorMultipliers);
    r.field("colorOffsets", &OrbDrawQuadsItem::colorOffsets);
    r.staticField("VERTICES_PER_QUAD", &OrbDrawQuadsItem::VERTICES_PER_QUAD);
}
