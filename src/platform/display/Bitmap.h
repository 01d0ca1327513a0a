#pragma once

#include "platform/display/BitmapData.h"
#include "platform/display/DisplayObject.h"
#include "runtime/Reflect.h"

namespace platform {

// Shows a BitmapData at its pixel size, with or without smoothing when scaled.
class Bitmap : public DisplayObject {
    RT_CLASS(Bitmap);

public:
    explicit Bitmap(rt::Ref<BitmapData> bitmapData = nullptr, bool smoothing = false);

    rt::Ref<BitmapData> bitmapData;
    bool smoothing;

protected:
    void drawContent(Renderer& renderer, const RenderState& state) override;
    void addContentBounds(const Matrix& toTarget, BoundsAccumulator& bounds) const override;
};

}  // namespace platform
