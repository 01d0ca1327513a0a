#pragma once

// A 2×2 texture with four distinct texels, for tests that read back where texture coordinates
// land: red, green on top; blue, white below.

#include "platform/display/BitmapData.h"

inline rt::Ref<platform::BitmapData> quadrantTexture() {
    auto bitmap = rt::make<platform::BitmapData>(2, 2, true, 0);
    bitmap->setPixel32(0, 0, 0xFFFF0000);
    bitmap->setPixel32(1, 0, 0xFF00FF00);
    bitmap->setPixel32(0, 1, 0xFF0000FF);
    bitmap->setPixel32(1, 1, 0xFFFFFFFF);
    return bitmap;
}
