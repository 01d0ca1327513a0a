#include "platform/display/Bitmap.h"

namespace platform {

Bitmap::Bitmap(rt::Ref<BitmapData> bitmapData, bool smoothing)
    : bitmapData(std::move(bitmapData)), smoothing(smoothing) {}

void Bitmap::drawContent(Renderer& renderer, const RenderState& state) {
    if (bitmapData && !bitmapData->disposed()) renderer.drawBitmap(*bitmapData, state.drawState(), smoothing);
}

void Bitmap::addContentBounds(const Matrix& toTarget, BoundsAccumulator& bounds) const {
    if (bitmapData) bounds.add(bitmapData->rect(), toTarget);
}

}  // namespace platform
