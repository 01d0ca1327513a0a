/*
 * Draws and measures a BitmapData held by reference, so several Bitmaps can show the same pixels.
 * Without one, nothing is drawn and no bounds are added.
 */
#include "platform/display/Bitmap.h"

namespace platform {

Bitmap::Bitmap(rt::Ref<BitmapData> bitmapData, bool smoothing)
    : bitmapData(std::move(bitmapData)), smoothing(smoothing) {}

void Bitmap::drawContent(Renderer& renderer, const RenderState& state) {
    // A disposed BitmapData can still be held here, but its pixels are gone, so it is skipped.
    if (bitmapData && !bitmapData->disposed()) renderer.drawBitmap(*bitmapData, state.drawState(), smoothing);
}

void Bitmap::addContentBounds(const Matrix& toTarget, BoundsAccumulator& bounds) const {
    if (bitmapData) bounds.add(bitmapData->rect(), toTarget);
}


// By name the arguments follow the platform's order: bitmapData, pixel snapping (not kept), smoothing.
RT_REFLECT(Bitmap, "openfl.display.Bitmap", DisplayObject) {
    r.construct([](rt::Args a) { return rt::make<Bitmap>(rt::Ref<BitmapData>(a.object<BitmapData>(0)), a.flag(2)); });
    r.field("bitmapData", &Bitmap::bitmapData);
    r.field("smoothing", &Bitmap::smoothing);
}

}  // namespace platform
