#include "orb/graphics/tile/OrbDrawQuadsItem.h"

#include "orb/OrbCamera.h"
#include "orb/graphics/OrbGraphic.h"
#include "orb/graphics/frames/OrbFrame.h"

void OrbDrawQuadsItem::reset() {
    OrbDrawBaseItem::reset();
    rects.clear();
    transforms.clear();
    alphas.clear();
    colorMultipliers.clear();
    colorOffsets.clear();
}

void OrbDrawQuadsItem::dispose() {
    OrbDrawBaseItem::dispose();
    rects = {};
    transforms = {};
    alphas = {};
    colorMultipliers = {};
    colorOffsets = {};
}

void OrbDrawQuadsItem::addQuad(const OrbFrame& frame, const platform::Matrix& matrix,
                               const platform::ColorTransform* transform) {
    const OrbRect& rect = *frame.frame;
    rects.insert(rects.end(), {rect.x, rect.y, rect.width, rect.height});
    transforms.insert(transforms.end(), {matrix.a, matrix.b, matrix.c, matrix.d, matrix.tx, matrix.ty});
    const double alpha = transform ? transform->alphaMultiplier : 1.0;
    alphas.insert(alphas.end(), VERTICES_PER_QUAD, alpha);
    if (!colored && !hasColorOffsets) return;
    // The alpha multiplier reaches the shader through `alphas` only; its place holds 1.
    const platform::ColorTransform neutral;
    const platform::ColorTransform& t = transform ? *transform : neutral;
    for (int i = 0; i < VERTICES_PER_QUAD; ++i) {
        colorMultipliers.insert(colorMultipliers.end(), {t.redMultiplier, t.greenMultiplier, t.blueMultiplier, 1.0});
        colorOffsets.insert(colorOffsets.end(), {t.redOffset, t.greenOffset, t.blueOffset, t.alphaOffset});
    }
}

void OrbDrawQuadsItem::render(OrbCamera* camera) {
    if (rects.empty()) return;
    OrbGraphicsShader& s = shader ? *shader : *graphics->shader;
    s.bitmap->input = graphics->bitmap;
    s.bitmap->filter = camera->antialiasing || antialiasing ? platform::TextureFilter::LINEAR
                                                            : platform::TextureFilter::NEAREST;
    s.alpha->value = alphas;
    const bool tinted = colored || hasColorOffsets;
    if (tinted) {
        s.colorMultiplier->value = colorMultipliers;
        s.colorOffset->value = colorOffsets;
    }
    setParameterValue(*s.hasTransform, true);
    setParameterValue(*s.hasColorTransform, tinted);
    const auto& canvas = camera->canvas->graphics();
    canvas->overrideBlendMode(blend);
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
