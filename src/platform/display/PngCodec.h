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
    // not decoded: false, with the size its header gives in `out`.
    static bool readFile(const std::string& path, Image& out, int64_t maxPixels = INT64_MAX);
    static bool readBytes(std::span<const uint8_t> bytes, Image& out, int64_t maxPixels = INT64_MAX);
    static bool writeFile(const std::string& path, const Image& image);
};

}  // namespace platform
