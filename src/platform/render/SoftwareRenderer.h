#pragma once

#include "platform/display/BitmapData.h"
#include "platform/render/Renderer.h"

namespace platform {

// Draws the display list on the CPU into a bitmap of the frame: graphics through the vector
// rasteriser (shader fills are skipped), bitmaps through BitmapData::draw, each with its colour
// transform, blend mode and clip. The window shows this frame where it has no GL context.
class SoftwareRenderer final : public Renderer {
public:
    SoftwareRenderer() : Renderer(CpuOnly{}) {}

    void beginFrame(int width, int height, uint32_t argbClear) override;
    void drawGraphics(const Graphics& graphics, const DrawState& state) override;
    void drawBitmap(BitmapData& bitmap, const DrawState& state, bool smoothing) override;
    void endFrame() override {}
    bool rendersToTargets() const override { return false; }
    // A copy of the frame drawn last.
    rt::Ref<BitmapData> readFrame() override;

    // The frame being drawn: premultiplied ARGB, row by row.
    const BitmapData& frame() const { return *frame_; }

private:
    rt::Ref<BitmapData> frame_ = rt::make<BitmapData>(1, 1, true, 0);
};

}  // namespace platform
