/*
 * Turns a canvas into packed PNG rows and hands them to libpng. The public method first decides
 * between palette and RGBA by counting distinct colours, then fills an Encoded with rows to match;
 * the file is opened only after that, in encode, which throws when opening or encoding fails.
 */
#include "PngWriter.h"

#include <png.h>

#include <cstdio>
#include <map>
#include <stdexcept>
#include <vector>

namespace {

struct Encoded {
    int width, height, colorType;
    std::vector<png_byte> rows;  // packed rows, top to bottom
    std::vector<png_color> palette;
    std::vector<png_byte> alphas;  // palette alphas; empty when every entry is opaque
};

void encode(const std::string& path, const Encoded& e) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) throw std::runtime_error("cannot write " + path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here, where setjmp then returns nonzero. The jump
    // skips the rest of the function, so this branch must release the writer and the file itself.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        throw std::runtime_error("cannot encode " + path);
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, e.width, e.height, 8, e.colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!e.palette.empty()) png_set_PLTE(png, info, e.palette.data(), int(e.palette.size()));
    if (!e.alphas.empty()) png_set_tRNS(png, info, e.alphas.data(), int(e.alphas.size()), nullptr);
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    // Dividing the bytes by the height gives the row length for both layouts, width bytes for
    // palette and 4 × width for RGBA. The height must not be zero.
    const size_t stride = e.rows.size() / size_t(e.height);
    for (int y = 0; y < e.height; ++y) png_write_row(png, e.rows.data() + size_t(y) * stride);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

}  // namespace

void PngWriter::write(const std::string& path, const Canvas& canvas, bool palette) {
    Encoded e{canvas.width(), canvas.height(), PNG_COLOR_TYPE_RGBA, {}, {}, {}};
    std::map<uint32_t, int> colours;
    if (palette)
        for (uint32_t c : canvas.pixels())
            if (colours.emplace(c, int(colours.size())).second && colours.size() > 256) palette = false;
    if (palette) {
        e.colorType = PNG_COLOR_TYPE_PALETTE;
        e.palette.resize(colours.size());
        e.alphas.resize(colours.size());
        bool translucent = false;
        // The map runs in colour order, not index order, so each colour is stored at its own index
        // to agree with the rows.
        for (auto [c, i] : colours) {
            e.palette[i] = {png_byte(c >> 16), png_byte(c >> 8), png_byte(c)};
            e.alphas[i] = png_byte(c >> 24);
            translucent |= e.alphas[i] != 255;
        }
        if (!translucent) e.alphas.clear();
        for (uint32_t c : canvas.pixels()) e.rows.push_back(png_byte(colours[c]));
    } else {
        for (uint32_t c : canvas.pixels())
            e.rows.insert(e.rows.end(), {png_byte(c >> 16), png_byte(c >> 8), png_byte(c), png_byte(c >> 24)});
    }
    encode(path, e);
}
