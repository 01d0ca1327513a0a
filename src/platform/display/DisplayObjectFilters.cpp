#include <cmath>

#include "platform/display/DisplayObject.h"
#include "platform/filters/BitmapFilter.h"

namespace platform {

namespace {

// Up to three images serve a filter chain: the current one, the copy a filter preserves, and the
// one a pass writes; a pass's output becomes the current image.
class PassImages {
public:
    PassImages(Renderer& renderer, int width, int height) : renderer_(renderer), width_(width), height_(height) {}
    ~PassImages() { renderer_.returnTargets(taken_); }

    BitmapData& fresh() {
        images_[taken_] = &renderer_.takeTarget(width_, height_);
        return *images_[taken_++];
    }
    // An image that is neither of these two.
    BitmapData& besides(const BitmapData* a, const BitmapData* b) {
        for (int i = 0; i < taken_; ++i)
            if (images_[i] != a && images_[i] != b) return *images_[i];
        return fresh();
    }

private:
    Renderer& renderer_;
    int width_, height_;
    BitmapData* images_[3] = {};
    int taken_ = 0;
};

}  // namespace

void DisplayObject::drawFiltered(Renderer& renderer, const RenderState& state, const Matrix& toStage,
                                 const RenderState& parentState, const rt::Array& filters) {
    if (!renderer.rendersToTargets()) {
        drawContent(renderer, state);
        return;
    }
    double left = 0, top = 0, right = 0, bottom = 0;
    for (const rt::Value& value : filters.items)
        if (const BitmapFilter* filter = value.as<BitmapFilter>()) {
            left += std::max(filter->leftExtension, 0), right += std::max(filter->rightExtension, 0);
            top += std::max(filter->topExtension, 0), bottom += std::max(filter->bottomExtension, 0);
        }
    const Rectangle bounds = boundsUnder(toStage);
    if (bounds.width <= 0 || bounds.height <= 0) return;
    double x0 = std::floor(bounds.x - left), y0 = std::floor(bounds.y - top);
    double x1 = std::ceil(bounds.right() + right), y1 = std::ceil(bounds.bottom() + bottom);
    // An image larger than the context allows keeps the part over the visible surface (and the
    // filters' reach around it), then is cut to the largest size.
    const Rectangle view = renderer.surfaceRect();
    const double limit = renderer.maxTargetSize();
    if (x1 - x0 > limit || y1 - y0 > limit) {
        x0 = std::max(x0, std::floor(view.x - left)), y0 = std::max(y0, std::floor(view.y - top));
        x1 = std::min({x1, std::ceil(view.right() + right), x0 + limit});
        y1 = std::min({y1, std::ceil(view.bottom() + bottom), y0 + limit});
    }
    if (!(x1 > x0 && y1 > y0) || !std::isfinite(x1 - x0) || !std::isfinite(y1 - y0)) return;  // NaN included
    if (x1 <= view.x || y1 <= view.y || x0 >= view.right() || y0 >= view.bottom()) return;  // shows nowhere

    PassImages images(renderer, int(x1 - x0), int(y1 - y0));
    BitmapData* image = &images.fresh();
    // The filters see the content as drawn; colour transform and blend mode apply to their result.
    RenderState inner = state;
    inner.color = ColorTransform{};
    inner.blend = BlendMode::NORMAL;
    if (!renderer.beginTarget(*image, int(x0), int(y0))) {  // no render-to-texture: unfiltered
        drawContent(renderer, state);
        return;
    }
    drawContent(renderer, inner);
    renderer.endTarget();

    for (const rt::Value& value : filters.items) {
        BitmapFilter* filter = value.as<BitmapFilter>();
        if (!filter) continue;
        BitmapData* preserved = filter->preserveObject ? image : nullptr;
        for (int pass = 0; pass < filter->numShaderPasses; ++pass) {
            Shader* shader = filter->initShader(pass, preserved);
            if (!shader) continue;
            BitmapData& out = images.besides(image, preserved);
            if (renderer.drawFilterPass(out, *image, *shader, filter->smooth, filter->shaderBlendMode)) image = &out;
        }
        filter->renderDirty = false;
    }

    const Renderer::DrawState composite{Matrix{1, 0, 0, 1, x0, y0}, state.color, state.blend,
                                        parentState.clipped ? &parentState.clip : nullptr};
    renderer.drawBitmap(*image, composite, false);
}

}  // namespace platform
