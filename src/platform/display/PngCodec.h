#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/display/ZeroedAllocator.h"

namespace platform {

// PNG reading and writing with libpng, in straight (non-premultiplied) 0xAARRGGBB pixels.
class PngCodec {
public:
    struct Image {
        int width = 0, height = 0;
        PixelVector pixels;
    };

    // False when the input is not a readable PNG. An image of more than `maxPixels` pixels is
    // not decoded: false, with the size its header gives in `out`. During a script's work, one
    // whose pixels would take the scripts past their memory bound raises its error instead.
    static bool readFile(const std::string& path, Image& out, int64_t maxPixels = INT64_MAX);
    static bool readBytes(std::span<const uint8_t> bytes, Image& out, int64_t maxPixels = INT64_MAX);
    // The size a PNG's header gives, its pixels not decoded; false when it is not a readable PNG.
    static bool readSize(std::span<const uint8_t> bytes, int& width, int& height);
    static bool writeFile(const std::string& path, const Image& image);
};

}  // namespace platform
