#pragma once

#include "platform/display/BitmapData.h"

// The atlas sprite's two 16 × 16 marker images: the pivot, a white disc with an anti-aliased black
// rim about two pixels wide; and the position indicator, a one-pixel black cross through column and
// row 8 edged in white.
namespace pivot_images {

rt::Ref<platform::BitmapData> pivot();
rt::Ref<platform::BitmapData> indicator();

}  // namespace pivot_images
