/*
 * Clears one bitmap at the start of a frame and paints each draw straight into it in call order,
 * so beginFrame comes before the draws and readFrame after them.
 */
#include "platform/render/SoftwareRenderer.h"

#include <algorithm>

#include "platform/display/GraphicsRasterizer.h"

namespace platform {

void SoftwareRenderer::beginFrame(int width, int height, uint32_t argbClear) {
    // A size of zero or below becomes 1, so 0 by 600 gives a frame of 1 by 600.
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (frame_->width() != width || frame_->height() != height) frame_ = rt::make<BitmapData>(width, height, true, 0);
    frame_->fillRect(frame_->rect(), argbClear);
}

void SoftwareRenderer::drawGraphics(const Graphics& graphics, const DrawState& state) {
    if (graphics.commands().empty()) return;
    BitmapData& frame = *frame_;
    GraphicsRasterizer::draw({frame.pixels_.data(), frame.width(), frame.height(), frame.transparent()}, graphics,
                             state.transform, &state.color, state.clip, false, state.blend);
    // The rasteriser wrote through the raw pixel pointer, so the bitmap is told here that its
    // pixels differ.
    frame.changed();
}

void SoftwareRenderer::drawBitmap(BitmapData& bitmap, const DrawState& state, bool smoothing) {
    if (bitmap.disposed()) return;
    frame_->draw(bitmap, state.transform, &state.color, state.blend, state.clip, smoothing);
}

rt::Ref<BitmapData> SoftwareRenderer::readFrame() { return frame_->clone(); }

}  // namespace platform
