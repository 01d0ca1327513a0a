/*
 * Sizes, reuses and frees the bitmaps behind a filtered drawing. `sizeBitmaps` finds the cached
 * bitmap through `_filterFrame` and its parent graphic, clears it when the rectangle fits and
 * replaces it when it does not. The release methods give up the frame and bitmaps, and
 * `releaseCache` the camera as well.
 */
#include "orbanimate/IFilterable.h"

#include <cmath>

#include "orb/OrbG.h"
#include "orb/graphics/OrbGraphic.h"
#include "orb/math/OrbRect.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "orb/util/OrbDestroyUtil.h"
#include "runtime/Numbers.h"

namespace {

platform::BitmapData* cachedBitmap(const OrbFrame* frame) {
    return frame && frame->parent ? frame->parent->bitmap.get() : nullptr;
}

}  // namespace

void IFilterable::sizeBitmaps(const platform::Rectangle& rect, bool second) {
    platform::BitmapData* cached = cachedBitmap(_filterFrame.get());
    // With no cached bitmap both tests are false, so new bitmaps are made.
    const bool fitsWidth = cached && rect.width <= cached->width();
    const bool fitsHeight = cached && rect.height <= cached->height();
    if (fitsWidth && fitsHeight) {
        // Reused bitmaps still hold the last rendering, which would otherwise mix with the new
        // one.
        cached->fillRect(cached->rect(), 0);
        if (_bmp1) _bmp1->fillRect(_bmp1->rect(), 0);
        if (!second) {
            _bmp2 = OrbDestroyUtil::dispose(_bmp2.get());
        } else if (_bmp2) {
            _bmp2->fillRect(_bmp2->rect(), 0);
        } else {
            _bmp2 = rt::make<platform::BitmapData>(cached->width(), cached->height(), true, 0);
        }
        return;
    }
    // Only the outgrown direction is enlarged: a 125 x 100 cache asked for 200 x 50 becomes 250 x
    // 100. The extra quarter lets the size grow a little without new bitmaps.
    const double w = fitsWidth ? cached->width() : rect.width * 1.25;
    const double h = fitsHeight ? cached->height() : rect.height * 1.25;
    if (_filterFrame) {
        if (_filterFrame->parent) OrbG::bitmap->remove(_filterFrame->parent.get());
    } else {
        _filterFrame = rt::make<OrbFrame>();
    }
    _bmp1 = OrbDestroyUtil::dispose(_bmp1.get());
    _bmp2 = OrbDestroyUtil::dispose(_bmp2.get());
    // Sizes of no number saturate (NaN to 0) before the bitmaps are made at least a pixel.
    const int width = std::max(1, rt::saturate<int>(std::ceil(w)));
    const int height = std::max(1, rt::saturate<int>(std::ceil(h)));
    _filterFrame->parent =
        OrbGraphic::fromBitmapData(rt::make<platform::BitmapData>(width, height, true, 0), true);
    _bmp1 = rt::make<platform::BitmapData>(width, height, true, 0);
    if (second) _bmp2 = rt::make<platform::BitmapData>(width, height, true, 0);
    // The frame spans the enlarged size, while `sourceSize` is the size asked for: 100 x 80 with
    // no cache gives a 125 x 100 frame.
    _filterFrame->set_frame(OrbRect::get(0, 0, w, h));
    _filterFrame->sourceSize->set(rect.width, rect.height);
    _filterFrame->cacheFrameMatrix();
}

void IFilterable::releaseFrame() {
    // The graphic is reached through the frame, so it is removed before the frame is destroyed.
    if (_filterFrame && _filterFrame->parent) OrbG::bitmap->remove(_filterFrame->parent.get());
    _filterFrame = OrbDestroyUtil::destroy(_filterFrame);
    _bmp1 = OrbDestroyUtil::dispose(_bmp1.get());
    _bmp2 = OrbDestroyUtil::dispose(_bmp2.get());
}

void IFilterable::releaseCache() {
    releaseFrame();
    _filterCamera = OrbDestroyUtil::destroy(_filterCamera);
}
