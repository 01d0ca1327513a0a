#include "platform/text/GlyphAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>

namespace platform {

namespace {

constexpr int kPad = 1;  // empty pixels between glyphs, so smoothed sampling never bleeds

// A shared page about sixteen glyphs a side, from 128 pixels up: room for the characters a text
// of that size usually shows, without a page (and texture) far larger than what it holds.
int sharedPageSize(int pixelSize) {
    int side = 128;
    while (side < GlyphAtlas::kMaxPageSize && side < pixelSize * 16) side *= 2;
    return side;
}

}  // namespace

GlyphAtlas::GlyphAtlas(FT_FaceRec_* face, int pixelSize, bool bold, bool italic)
    : face_(face),
      pixelSize_(pixelSize),
      pageSize_(sharedPageSize(pixelSize)),
      bold_(bold),
      italic_(italic),
      penX_(pageSize_),
      penY_(pageSize_) {}

double GlyphAtlas::emboldening(double pixelSize) { return pixelSize / 24; }

const GlyphAtlas::Glyph& GlyphAtlas::glyph(uint32_t index) {
    auto it = glyphs_.find(index);
    if (it == glyphs_.end()) it = glyphs_.emplace(index, rasterise(index)).first;
    return it->second;
}

GlyphAtlas::Glyph GlyphAtlas::rasterise(uint32_t index) {
    Glyph g;
    if (FT_Set_Pixel_Sizes(face_, 0, FT_UInt(pixelSize_)) != 0) return g;
    if (FT_Load_Glyph(face_, index, FT_LOAD_TARGET_LIGHT) != 0) return g;
    FT_GlyphSlot slot = face_->glyph;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        if (bold_) FT_Outline_Embolden(&slot->outline, FT_Pos(emboldening(pixelSize_) * 64));
        if (italic_) {
            const FT_Matrix slant{0x10000, 0x3333, 0, 0x10000};  // x += 0.2 y
            FT_Outline_Transform(&slot->outline, &slant);
        }
    }
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return g;
    const FT_Bitmap& image = slot->bitmap;
    const int width = int(image.width), height = int(image.rows);
    if (width == 0 || height == 0) return g;

    place(width, height, g);
    g.width = width, g.height = height;
    g.left = slot->bitmap_left, g.top = slot->bitmap_top;
    BitmapData& page = *pages_[size_t(g.page)];
    page.lock();
    for (int y = 0; y < height; ++y) {
        const unsigned char* row = image.buffer + std::ptrdiff_t(y) * image.pitch;
        for (int x = 0; x < width; ++x) {
            const uint32_t coverage = image.pixel_mode == FT_PIXEL_MODE_MONO
                                          ? ((row[x >> 3] >> (7 - (x & 7))) & 1) * 255u
                                          : row[x];
            if (coverage) page.setPixel32(g.x + x, g.y + y, (coverage << 24) | 0xFFFFFFu);
        }
    }
    page.unlock();
    return g;
}

void GlyphAtlas::place(int width, int height, Glyph& out) {
    if (width + 2 * kPad > pageSize_ || height + 2 * kPad > pageSize_) {
        // Too large for a shared page: a page of its own, after which a new shared page starts.
        pages_.push_back(rt::make<BitmapData>(width + 2 * kPad, height + 2 * kPad, true, 0));
        out.page = int(pages_.size()) - 1, out.x = kPad, out.y = kPad;
        penX_ = penY_ = pageSize_;
        return;
    }
    if (penX_ + width + kPad > pageSize_) {
        penX_ = kPad;
        penY_ += rowHeight_ + kPad;
        rowHeight_ = 0;
    }
    if (penY_ + height + kPad > pageSize_) {
        pages_.push_back(rt::make<BitmapData>(pageSize_, pageSize_, true, 0));
        penX_ = penY_ = kPad;
        rowHeight_ = 0;
    }
    out.page = int(pages_.size()) - 1, out.x = penX_, out.y = penY_;
    penX_ += width + kPad;
    rowHeight_ = std::max(rowHeight_, height);
}

}  // namespace platform
