#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/display/ZeroedAllocator.h"
#include "runtime/Ref.h"
#include "runtime/Reflect.h"

namespace platform {

// Decoded pixels in memory (straight 0xAARRGGBB, rows top to bottom), independent of the display
// list; a BitmapData takes one over with its size.
class Image : public rt::Object {
    RT_CLASS(Image);

public:
    Image() = default;

    // Decodes PNG bytes; null when they are not a readable picture or one of more pixels than a
    // bitmap may hold (BitmapData::kMaxPixels).
    static rt::Ref<Image> fromBytes(std::span<const uint8_t> bytes);
    // Decodes PNG bytes into this image, taking their size; false (image unchanged) when they are
    // not a readable picture or too large, as for fromBytes. The pixels of an image decoded
    // during a script's work are charged to the scripts' memory while it holds them: past the
    // bound the script's error is raised instead, the image unchanged.
    bool loadBytes(std::span<const uint8_t> bytes);

    int width() const { return width_; }
    int height() const { return height_; }
    const PixelVector& pixels() const { return pixels_; }
    uint32_t getPixel32(int x, int y) const;

private:
    int width_ = 0, height_ = 0;
    PixelVector pixels_;
};

}  // namespace platform
