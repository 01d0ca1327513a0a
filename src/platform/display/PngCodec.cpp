/*
 * Reads and writes PNGs through libpng's simplified png_image interface. Both full readers start
 * an image from their source and hand it to finishRead, which checks the header, makes the pixel
 * buffer and decodes into it. The size reader stops after the header. Writing encodes the whole
 * picture in memory first, and only then passes the bytes on to be stored.
 */
#include "platform/display/PngCodec.h"

#include <png.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

#include "runtime/FileWrites.h"

#include "runtime/ScriptMemory.h"

namespace platform {

// PNG_FORMAT_BGRA lays out bytes B, G, R, A: a 0xAARRGGBB uint32_t on a little-endian machine.
static_assert(std::endian::native == std::endian::little);

namespace {

// Takes an image whose begin call has already run, and tests that call's outcome here, so the
// readers ignore its return value.
bool finishRead(png_image& image, PngCodec::Image& out, int64_t maxPixels) {
    if (PNG_IMAGE_FAILED(image)) {
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_BGRA;
    // Set before the limit test, because a refused picture still reports its size.
    out.width = int(std::min<png_uint_32>(image.width, INT32_MAX));
    out.height = int(std::min<png_uint_32>(image.height, INT32_MAX));
    // Multiplied in 64 bits: 70000 x 70000 is 4,900,000,000, which 32 bits can't hold.
    if (int64_t(image.width) * int64_t(image.height) > maxPixels) {
        png_image_free(&image);
        return false;
    }
    try {
        // A script's picture past the scripts' memory bound is refused from its header.
        rt::ScriptMemory::checkItems(size_t(image.width) * image.height, sizeof(uint32_t));
        out.pixels = PixelVector(size_t(image.width) * image.height);  // written whole by the decoder
    } catch (...) {
        // png_image is a C struct with no destructor, so libpng's state has to be released by hand
        // before the exception leaves.
        png_image_free(&image);
        throw;
    }
    // A row stride of 0 means rows packed without padding, matching the width * height buffer.
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    return true;
}

}  // namespace

bool PngCodec::readFile(const std::string& path, Image& out, int64_t maxPixels) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    png_image_begin_read_from_file(&image, path.c_str());
    return finishRead(image, out, maxPixels);
}

bool PngCodec::readBytes(std::span<const uint8_t> bytes, Image& out, int64_t maxPixels) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    png_image_begin_read_from_memory(&image, bytes.data(), bytes.size());
    return finishRead(image, out, maxPixels);
}

bool PngCodec::readSize(std::span<const uint8_t> bytes, int& width, int& height) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    png_image_begin_read_from_memory(&image, bytes.data(), bytes.size());
    const bool read = !PNG_IMAGE_FAILED(image);
    width = int(std::min<png_uint_32>(image.width, INT32_MAX));
    height = int(std::min<png_uint_32>(image.height, INT32_MAX));
    // No finish call follows to release the reader, so it is freed here, whether or not the header
    // was good.
    png_image_free(&image);
    return read;
}

bool PngCodec::writeFile(const std::string& path, const Image& source) {
    if (source.width <= 0 || source.height <= 0) return false;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(source.width);
    image.height = png_uint_32(source.height);
    image.format = PNG_FORMAT_BGRA;
    // Made in memory, then written where files are (rt::FileWrites).
    png_alloc_size_t size = 0;
    std::string bytes;
    // With a null buffer libpng only reports the size needed; the second call does the writing.
    bool ok = png_image_write_to_memory(&image, nullptr, &size, 0, source.pixels.data(), 0, nullptr);
    if (ok) {
        bytes.resize(size);
        ok = png_image_write_to_memory(&image, bytes.data(), &size, 0, source.pixels.data(), 0, nullptr);
    }
    png_image_free(&image);
    // The stored bytes are cut to the size set by the second call. A truthy result from write
    // counts as failure.
    return ok && !rt::FileWrites::write(path, std::string_view(bytes).substr(0, size), rt::FileWrites::Whose::Script);
}

}  // namespace platform
