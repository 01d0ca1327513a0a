/*
 * Renders vector drawings to bitmaps and runs filter passes over bitmaps, on the GPU when a
 * renderer is active and by plain CPU drawing otherwise. graphicstoBitmapData makes a bitmap from
 * recorded commands; applyFilter places such a bitmap in a target and sends each filter, then the
 * optional mask, through runFilter, which bounces the image between target and scratch. GPU work
 * happens between beginTarget and readTarget, the latter bringing the result back to the bitmap's
 * pixels. The reflection block at the end exposes the methods to scripts and unpacks their loosely
 * typed arguments.
 */
#include "orbanimate/display/OrbAnimateFilterRenderer.h"

#include <cmath>

#include "platform/display/BoundsAccumulator.h"
#include "platform/display/GraphicsBounds.h"
#include "platform/filters/BitmapFilterShader.h"
#include "platform/geom/ColorTransformObject.h"
#include "platform/geom/MatrixObject.h"
#include "platform/geom/RectangleObject.h"
#include "runtime/ClassInfo.h"
#include "runtime/EntriesOf.h"
#include "runtime/Error.h"
#include "runtime/Numbers.h"

namespace {

// Draws its input unchanged; shared for the whole run.
platform::Shader& copyShader() {
    // Detached from its counting reference, so the shader is never released, not even while
    // statics are destroyed at exit.
    static platform::Shader* const shader = rt::make<platform::BitmapFilterShader>().detach();
    return *shader;
}

}  // namespace

// maskFilter is built from maskShader, which works because the class declares maskShader first;
// swapping the two fields would hand the filter an empty reference.
OrbAnimateFilterRenderer::OrbAnimateFilterRenderer()
    : maskShader(rt::make<MaskShader>()), maskFilter(rt::make<platform::ShaderFilter>(maskShader)) {}

// Asked for on each call and not stored, so this object may be created before a renderer is
// active.
platform::Renderer* OrbAnimateFilterRenderer::renderer() { return platform::Renderer::active(); }

void OrbAnimateFilterRenderer::applyFilter(platform::BitmapData& source, platform::BitmapData& target,
                                           platform::BitmapData& scratch, platform::BitmapData& preserved,
                                           const rt::Array* filters, const platform::Rectangle& rect,
                                           platform::BitmapData* mask, const platform::Point& maskPos) {
    // The absolute value turns a negative corner into a margin: a rect at (-12, -8) puts the
    // source 12 pixels right and 8 down.
    const platform::Matrix place{1, 0, 0, 1, std::abs(rect.x), std::abs(rect.y)};
    platform::Renderer* gpu = renderer();
    if (!gpu || !gpu->beginTarget(target, 0, 0)) {
        // Cleared first because draw composites over what the target already holds.
        target.fillRect(target.rect(), 0);
        target.draw(source, place);
        return;
    }
    // Has to precede the passes: when the scratch is the source itself, the first pass overwrites
    // it.
    gpu->drawBitmap(source, {place, {}, platform::BlendMode::NORMAL, nullptr}, true);
    gpu->endTarget();
    if (!filters && !mask) return;

    // The list may be null here, when just a mask was given; the mask pass below must still run.
    for (platform::BitmapFilter& filter : rt::entriesOf<platform::BitmapFilter>(filters))
        runFilter(*gpu, filter, target, scratch, preserved);
    if (mask) {
        maskShader->parameter("relativePos")->value = {maskPos.x, maskPos.y};
        maskShader->input("mainPalette")->input = mask;
        // The same filter object serves every call, so it is marked dirty again after its shader's
        // parameters change; runFilter clears the mark.
        maskFilter->renderDirty = true;
        runFilter(*gpu, *maskFilter, target, scratch, preserved);
        // The shader lives on with this object and must not keep pointing at the caller's bitmap.
        maskShader->input("mainPalette")->input = nullptr;
    }
    gpu->readTarget(target);
}

// Each pass draws the target into the scratch through the pass's shader and copies the scratch
// back, so a filter of any number of passes needs no more bitmaps. A pass without a shader, or
// whose shader does not build, leaves the image as it was.
void OrbAnimateFilterRenderer::runFilter(platform::Renderer& gpu, platform::BitmapFilter& filter,
                                         platform::BitmapData& target, platform::BitmapData& scratch,
                                         platform::BitmapData& preserved) {
    // Saves the image as it is before this filter. It must happen ahead of the loop, whose first
    // pass already replaces the target.
    if (filter.preserveObject)
        gpu.drawFilterPass(preserved, target, copyShader(), filter.smooth, platform::BlendMode::NORMAL);
    for (int pass = 0; pass < filter.numShaderPasses; ++pass) {
        // The saved image is passed on just for filters that asked for it; for others the bitmap
        // may hold what an earlier filter left.
        platform::Shader* shader = filter.initShader(pass, filter.preserveObject ? &preserved : nullptr);
        // The copy back depends on the first draw succeeding; otherwise old scratch pixels would
        // replace the target. With two passes the image goes target, scratch, target, scratch,
        // target, so the second pass reads the first one's result.
        if (shader && gpu.drawFilterPass(scratch, target, *shader, filter.smooth, filter.shaderBlendMode))
            gpu.drawFilterPass(target, scratch, copyShader(), filter.smooth, filter.shaderBlendMode);
    }
    filter.renderDirty = false;
}

// Measures the commands untransformed, then draws them shifted so that the bounds' corner lands on
// pixel (0, 0).
rt::Ref<platform::BitmapData> OrbAnimateFilterRenderer::graphicstoBitmapData(const platform::Graphics& gfx,
                                                                             rt::Ref<platform::BitmapData> target) {
    platform::BoundsAccumulator accumulated;
    platform::addGraphicsBounds(gfx, platform::Matrix{}, accumulated);
    // Returns before touching a target that was passed in, which therefore keeps its old pixels.
    if (accumulated.empty()) return nullptr;
    const platform::Rectangle bounds = accumulated.rect();
    // Rounding up gives a partly covered last column or row its own pixel: bounds 10.2 wide make a
    // bitmap 11 wide. A bitmap passed in keeps its size.
    if (!target)
        target = rt::make<platform::BitmapData>(rt::saturate<int>(std::ceil(bounds.width)),
                                                rt::saturate<int>(std::ceil(bounds.height)), true, 0);
    // Bounds starting at (-5, 3) give a shift of (5, -3).
    const platform::Matrix toTarget{1, 0, 0, 1, -bounds.x, -bounds.y};
    platform::Renderer* gpu = renderer();
    if (gpu && gpu->beginTarget(*target, 0, 0)) {
        gpu->drawGraphics(gfx, {toTarget, {}, platform::BlendMode::NORMAL, nullptr});
        gpu->endTarget();
        gpu->readTarget(*target);
    } else {
        target->draw(const_cast<platform::Graphics&>(gfx), toTarget);
    }
    return target;
}

rt::Ref<platform::BitmapData> OrbAnimateFilterRenderer::applyBlend(platform::BlendMode blend,
                                                                   const platform::BitmapData& source) const {
    auto result = rt::make<platform::BitmapData>(source.width(), source.height(), true, 0);
    // The backdrop is the transparent bitmap just made, so the source is blended with empty pixels
    // and not with any scene content.
    result->draw(source, platform::Matrix{}, nullptr, blend, nullptr, true);
    return result;
}

void OrbAnimateFilterRenderer::setRenderer(const rt::Value& state, const platform::Rectangle& rect) const {
    // Strings are heap values too, so they need their own test.
    if (!state.isHeap() || state.isString()) throw rt::Error(rt::Value("setRenderer: the renderer is not an object"));
    // Rounds 2.3 to 3 and -2.3 to -3; whole numbers and 0 stay as they are.
    const auto awayFromZero = [](double v) { return v > 0 ? std::ceil(v) : std::floor(v); };
    const double ix = awayFromZero(rect.x), iy = awayFromZero(rect.y);
    // The colour transform is tied to this test: a state that already has a world transform gets
    // no new one.
    if (rt::getField(state, "__worldTransform").isNull()) {
        rt::setField(state, "__worldTransform", rt::Value(rt::make<platform::MatrixObject>()));
        rt::setField(state, "__worldColorTransform", rt::Value(rt::make<platform::ColorTransformObject>()));
    }
    rt::setField(state, "__allowSmoothing", rt::Value(true));
    rt::setField(state, "__blendMode", rt::Value(int32_t(platform::BlendMode::NORMAL)));
    // The game draws at full opacity, in the stage's own pixels.
    rt::setField(state, "__worldAlpha", rt::Value(1.0));
    // An existing matrix is changed in place, so others holding it see the new translation; a
    // value of another type is replaced by a new matrix. Subtracting from 0.0 yields plain 0 for a
    // corner at 0, where negation would yield -0.
    if (auto* transform = rt::getField(state, "__worldTransform").as<platform::MatrixObject>())
        transform->setTo(1, 0, 0, 1, 0.0 - ix, 0.0 - iy);
    else
        rt::setField(state, "__worldTransform", rt::Value(rt::make<platform::MatrixObject>(1, 0, 0, 1, 0.0 - ix, 0.0 - iy)));
    rt::setField(state, "__pixelRatio", rt::Value(1.0));
}

RT_REFLECT(OrbAnimateFilterRenderer, "orbanimate.display.OrbAnimateFilterRenderer", rt::Object) {
    r.construct([](rt::Args) { return rt::make<OrbAnimateFilterRenderer>(); });
    r.field("context", &OrbAnimateFilterRenderer::context);
    r.field("maskShader", &OrbAnimateFilterRenderer::maskShader);
    r.field("maskFilter", &OrbAnimateFilterRenderer::maskFilter);
    r.method(
        "applyFilter",
        [](OrbAnimateFilterRenderer* self, const rt::Value& source, const rt::Value& target, const rt::Value& scratch,
           const rt::Value& preserved, const rt::Value& filters, const rt::Value& rect, const rt::Value& mask,
           const rt::Value& maskPos) {
            const auto bitmap = [](const rt::Value& value) { return value.as<platform::BitmapData>(); };
            // The position is read just when there is a mask, so scripts can leave out both
            // trailing arguments.
            const platform::Point at = mask.isNull() ? platform::Point{}
                                                     : platform::Point{rt::getField(maskPos, "x").toFloat(),
                                                                       rt::getField(maskPos, "y").toFloat()};
            self->applyFilter(rt::deref(bitmap(source)), rt::deref(bitmap(target)), rt::deref(bitmap(scratch)),
                              rt::deref(bitmap(preserved)), filters.asArray(),
                              rt::deref(rect.as<platform::RectangleObject>()), bitmap(mask), at);
        },
        {rt::Value(), rt::Value()});
    r.method("graphicstoBitmapData", [](OrbAnimateFilterRenderer* self, const rt::Value& gfx, const rt::Value& target) {
        return self->graphicstoBitmapData(rt::deref(gfx.as<platform::Graphics>()),
                                          rt::Ref<platform::BitmapData>(target.as<platform::BitmapData>()));
    });
    r.method("setRenderer", [](OrbAnimateFilterRenderer* self, const rt::Value& state, const rt::Value& rect) {
        self->setRenderer(state, rt::deref(rect.as<platform::RectangleObject>()));
    });
    r.method("applyBlend", [](OrbAnimateFilterRenderer* self, int32_t blend, const rt::Value& source) {
        return self->applyBlend(platform::BlendMode(blend), rt::deref(source.as<platform::BitmapData>()));
    });
}
