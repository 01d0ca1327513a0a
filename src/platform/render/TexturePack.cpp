#include "platform/render/TexturePack.h"

#include <algorithm>
#include <cmath>

#include "platform/render/OpenGL.h"

namespace platform {

namespace {

// Bitmaps larger than this (border included) keep textures of their own.
constexpr int32_t kLargestWidth = TexturePack::kMostWidth, kLargestHeight = TexturePack::kMostHeight / 2;
constexpr int32_t kLargestArea = TexturePack::kMostWidth * TexturePack::kMostHeight / 8;
// Frames a place is kept without being drawn, and how often places are looked over.
constexpr uint32_t kFramesKept = 120, kFramesBetweenLooks = 32;
// Shelves are as high as their regions rounded up to this, so that near heights share one.
constexpr int32_t kShelfStep = 4;
// Bitmaps the pack keeps places for. Its lists take room for this many when first used, so that
// a frame never grows them while they keep within it (and places found stay where they are).
constexpr size_t kMostEntries = 1024;

}  // namespace

TexturePack::~TexturePack() {
    for (Entry& entry : entries_)
        if (entry.bitmap) entry.bitmap->packer_ = 0;
    if (texture_) glDeleteTextures(1, &texture_);
}

bool TexturePack::keepsTexels(const Matrix& place, const double* rect, int width, int height, bool smooth) {
    // A negative size runs back from the rect's corner.
    const auto within = [](double start, double extent, int size) {
        return std::min(start, start + extent) >= 0 && std::max(start, start + extent) <= size;
    };
    if (!within(rect[0], rect[2], width) || !within(rect[1], rect[3], height)) return false;
    const auto finite = [&] {
        return std::isfinite(place.a) && std::isfinite(place.b) && std::isfinite(place.c) && std::isfinite(place.d) &&
               std::isfinite(place.tx) && std::isfinite(place.ty);
    };
    // One texel reads alike wherever it is sampled, its border being its copies.
    if (width == 1 && height == 1) return finite();
    if (smooth || place.b != 0 || place.c != 0) return false;
    // Along an axis of several texels: pixel x (centre x + 0.5) samples texel coordinate
    // start + (x + 0.5 - translation) / scale, for a scale of ±1 its own inverse.
    const auto exact = [](double scale, double translation, double start, int size) {
        if (size == 1) return std::isfinite(scale) && std::isfinite(translation);
        if (scale != 1 && scale != -1) return false;
        const double texel = start + (0.5 - translation) * scale;
        const double intoTexel = texel - std::floor(texel);
        return intoTexel >= 1.0 / 64 && intoTexel <= 1 - 1.0 / 64;
    };
    return exact(place.a, place.tx, rect[0], width) && exact(place.d, place.ty, rect[1], height);
}

const TexturePack::Place* TexturePack::place(BitmapData& bitmap, bool mayPlace, bool mayRewrite) {
    if (entries_.capacity() < kMostEntries) {
        entries_.reserve(kMostEntries);
        keys_.reserve(kMostEntries);
        free_.reserve(kMostEntries);
    }
    // A frame draws from the pack a few dozen times: a look through the keys costs less than a
    // hash table's upkeep.
    const auto found = std::find(keys_.begin(), keys_.end(), &bitmap);
    if (found == keys_.end()) {
        if (entries_.size() == kMostEntries || (bitmap.packer_ != 0 && bitmap.packer_ != owner_)) return nullptr;
        keys_.push_back(&bitmap);
        entries_.emplace_back().bitmap = &bitmap;
        bitmap.packer_ = owner_;
    }
    Entry& entry = entries_[size_t(found - keys_.begin())];
    entry.lastUsed = frame_;
    if (!settle(entry, mayPlace, mayRewrite)) return nullptr;
    return &entry.place;
}

void TexturePack::forget(const BitmapData& bitmap) {
    const auto found = std::find(keys_.begin(), keys_.end(), &bitmap);
    if (found == keys_.end()) return;
    entries_[size_t(found - keys_.begin())].bitmap = nullptr;
    *found = nullptr;
}

bool TexturePack::settle(Entry& entry, bool mayPlace, bool mayRewrite) {
    const BitmapData& bitmap = *entry.bitmap;
    if (bitmap.disposed() || bitmap.width() == 0 || bitmap.onGpuOnly()) return false;
    const int32_t width = bitmap.width() + 2, height = bitmap.height() + 2;
    if (entry.version && (entry.region.width != width || entry.region.height != height)) {
        // Resized since: its room no longer fits it.
        free_.push_back(entry.region);
        entry.version = 0;
    }
    if (entry.version == 0) {
        if (!mayPlace || !makeRoom(width, height, entry.region)) return false;
        entry.place = {entry.region.x + 1, entry.region.y + 1};
    } else if (entry.version != bitmap.version() && !mayRewrite) {
        return false;
    }
    if (entry.version != bitmap.version()) upload(bitmap, entry.region);
    entry.version = bitmap.version();
    return true;
}

void TexturePack::beginFrame() {
    ++frame_;
    if (full_) {
        // Packed again from empty at twice the size, or, at the largest, when the bitmaps holding
        // room take less than half of it.
        full_ = false;
        if (width_ < kMostWidth || height_ < kMostHeight) {
            (width_ <= height_ && width_ < kMostWidth ? width_ : height_) *= 2;
            clear();
        } else {
            int64_t held = 0;
            for (const Entry& entry : entries_)
                if (entry.version) held += int64_t(entry.region.width) * entry.region.height;
            if (held * 2 < int64_t(width_) * height_) clear();
        }
    }
    const bool lookOver = frame_ % kFramesBetweenLooks == 0;
    for (size_t i = 0; i < entries_.size();) {
        Entry& entry = entries_[i];
        if (!entry.bitmap || (lookOver && frame_ - entry.lastUsed > kFramesKept)) {
            drop(i);
            continue;
        }
        // Pixels the last frame found changed, or bitmaps it found with no room yet, are copied in
        // before any draw of this frame reads the pack.
        settle(entry, true, true);
        ++i;
    }
}

bool TexturePack::makeRoom(int32_t width, int32_t height, Region& region) {
    if (width > kLargestWidth || height > kLargestHeight || width * height > kLargestArea) return false;
    // A region given back that fits without wasting more than its need.
    const auto reused = std::find_if(free_.begin(), free_.end(), [&](const Region& r) {
        return r.width >= width && r.height >= height && r.width * r.height <= 2 * width * height;
    });
    if (reused != free_.end()) {
        region = *reused;
        *reused = free_.back();
        free_.pop_back();
        return true;
    }
    const int32_t shelfHeight = (height + kShelfStep - 1) / kShelfStep * kShelfStep;
    auto shelf = std::find_if(shelves_.begin(), shelves_.end(),
                              [&](const Shelf& s) { return s.height == shelfHeight && width_ - s.used >= width; });
    if (shelf == shelves_.end()) {
        if (width > width_ || bottom_ + shelfHeight > height_) {
            full_ = true;
            return false;
        }
        shelves_.push_back({bottom_, shelfHeight, 0});
        bottom_ += shelfHeight;
        shelf = shelves_.end() - 1;
    }
    region = {shelf->used, shelf->y, width, height};
    shelf->used += width;
    return true;
}

void TexturePack::upload(const BitmapData& bitmap, const Region& region) {
    const bool made = texture_ != 0;
    if (!made) glGenTextures(1, &texture_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    if (!made) {
        staging_.reserve(size_t(kLargestArea));
        shelves_.reserve(size_t(kMostHeight / kShelfStep));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    if (textureWidth_ != width_ || textureHeight_ != height_) {
        // Made, or grown: the pack was cleared with it, so nothing is lost.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
        textureWidth_ = width_, textureHeight_ = height_;
    }
    // The bitmap's rows with a copy of their first and last pixel at each end, under a copy of
    // its first row and over a copy of its last.
    const int32_t width = bitmap.width(), height = bitmap.height(), stride = region.width;
    staging_.resize(size_t(region.width) * region.height);
    const uint32_t* pixels = bitmap.data();
    for (int32_t y = 0; y < region.height; ++y) {
        const uint32_t* from = pixels + size_t(std::clamp(y - 1, 0, height - 1)) * width;
        uint32_t* to = staging_.data() + size_t(y) * stride;
        to[0] = from[0];
        std::copy(from, from + width, to + 1);
        to[width + 1] = from[width - 1];
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, region.x, region.y, region.width, region.height, GL_BGRA,
                    GL_UNSIGNED_INT_8_8_8_8_REV, staging_.data());
    ++uploads_;
}

void TexturePack::drop(size_t i) {
    Entry& entry = entries_[i];
    if (entry.version) free_.push_back(entry.region);
    if (entry.bitmap) entry.bitmap->packer_ = 0;
    entry = entries_.back();
    entries_.pop_back();
    keys_[i] = keys_.back();
    keys_.pop_back();
}

void TexturePack::clear() {
    for (Entry& entry : entries_) entry.version = 0;
    free_.clear();
    shelves_.clear();
    bottom_ = 0;
    full_ = false;
}

}  // namespace platform
