/*
 * Turns PNG bytes into a pixel array through PngCodec and answers bounds-checked reads from it.
 */
#include "platform/graphics/Image.h"

#include "platform/display/BitmapData.h"
#include "platform/display/PngCodec.h"

namespace platform {

rt::Ref<Image> Image::fromBytes(std::span<const uint8_t> bytes) {
    auto image = rt::make<Image>();
    return image->loadBytes(bytes) ? image : nullptr;
}

bool Image::loadBytes(std::span<const uint8_t> bytes) {
    PngCodec::Image decoded;
    // Bitmaps take images over: one past their size limit is refused from its header.
    if (!PngCodec::readBytes(bytes, decoded, BitmapData::kMaxPixels)) return false;
    // Reached only once the local decode has succeeded, so size and pixels change together or not
    // at all.
    width_ = decoded.width;
    height_ = decoded.height;
    pixels_ = std::move(decoded.pixels);
    return true;
}

uint32_t Image::getPixel32(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    // Rows follow one another: with a width of 4, (1, 2) is at 2 * 4 + 1 = 9.
    return pixels_[size_t(y) * width_ + x];
}

RT_REFLECT(Image, "lime.graphics.Image", rt::Object) {
    r.construct([](rt::Args) { return rt::make<Image>(); });
    r.property("width", &Image::width);
    r.property("height", &Image::height);
}

}  // namespace platform
