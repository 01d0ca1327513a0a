#include "orbanimate/PivotImages.h"

#include <algorithm>
#include <cmath>

namespace pivot_images {

namespace {

constexpr int kSize = 16;

}  // namespace

// Each pixel's coverage of the disc (by its centre's distance from the image's centre, with a
// one-pixel soft edge) gives its alpha; the outer two pixels of the disc are black.
rt::Ref<platform::BitmapData> pivot() {
    auto image = rt::make<platform::BitmapData>(kSize, kSize, true, 0);
    const double radius = kSize / 2.0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const double distance = std::hypot(x + 0.5 - radius, y + 0.5 - radius);
            const double coverage = std::clamp(radius - distance + 0.5, 0.0, 1.0);
            if (coverage <= 0) continue;
            const double white = std::clamp(radius - 2 - distance + 0.5, 0.0, 1.0);
            const uint32_t grey = uint32_t(std::lround(white * 255));
            image->setPixel32(x, y, uint32_t(std::lround(coverage * 255)) << 24 | grey << 16 | grey << 8 | grey);
        }
    return image;
}

rt::Ref<platform::BitmapData> indicator() {
    auto image = rt::make<platform::BitmapData>(kSize, kSize, true, 0);
    for (int i = 1; i < kSize - 1; ++i)
        for (int side : {7, 9}) {
            image->setPixel32(side, i, 0xFFFFFFFF);
            image->setPixel32(i, side, 0xFFFFFFFF);
        }
    for (int i = 0; i < kSize; ++i) {
        image->setPixel32(8, i, 0xFF000000);
        image->setPixel32(i, 8, 0xFF000000);
    }
    return image;
}

}  // namespace pivot_images
