#pragma once

#include <cstdint>
#include <vector>

#include "platform/display/BitmapData.h"
#include "platform/geom/Matrix.h"

namespace platform {

// Small bitmaps' pixels side by side in one GL texture, so that draws of different small bitmaps
// (texts, one-pixel fills, small icons) bind one texture and share draw calls. Each bitmap has a
// border of one texel around it copying its edge texels, so that a draw which samples only
// within the bitmap, or a texel past its edge, reads from the pack what the bitmap's own clamped
// texture gives. The renderer draws from the pack only where that holds (`keepsTexels`).
//
// A bitmap's place is kept while it is drawn; one not drawn for a while gives its room back. When
// no room is left for a bitmap, the pack is packed again from empty at the next frame: at twice
// its size until it has its largest, then when those holding room fill less than half of it. It
// starts small, since the driver holds the whole of its texture in memory. The pack holds no
// reference to its bitmaps: a bitmap going away tells its pack (`forget`), whose entry for it is
// dropped at the next frame. The texture is made on first use, on the current GL context, and
// deleted with the pack.
class TexturePack {
public:
    // The first and the largest size of the pack's texture: the largest has room for a few
    // hundred texts of a line, in 2 MB.
    static constexpr int kFirstWidth = 128, kFirstHeight = 128;
    static constexpr int kMostWidth = 1024, kMostHeight = 512;

    // The texel of the pack holding a bitmap's top-left pixel.
    struct Place {
        int32_t x = 0, y = 0;
    };

    // A pack of the renderer of that serial, which its bitmaps name to `forget` themselves.
    explicit TexturePack(uint32_t owner) : owner_(owner) {}
    ~TexturePack();
    TexturePack(const TexturePack&) = delete;
    TexturePack& operator=(const TexturePack&) = delete;

    // Whether a quad showing `rect` (x, y, width, height in the bitmap's pixels) of a bitmap of
    // width × height, placed by `place` (the rect's top-left corner at the origin), samples the same
    // texels from the pack as from the bitmap's own clamped texture under the filter. It does when
    // every texel axis it samples along either has one texel or maps pixels to texels one to one,
    // with no pixel centre near a texel's edge (where a rounding of another size could pick the
    // next texel), and the rect lies within the bitmap.
    static bool keepsTexels(const Matrix& place, const double* rect, int width, int height, bool smooth);

    // Where the bitmap's pixels as they are now lie in the pack: copied into new room now if it has
    // none and `mayPlace`, into its own room if they changed since and `mayRewrite`. Null when it
    // is too large, no room is left, it is held by another renderer's pack, or its pixels are not
    // there and may not be copied now; they are then copied in at the start of the next frame.
    const Place* place(BitmapData& bitmap, bool mayPlace, bool mayRewrite);
    // A bitmap going away: its entry is dropped at the next frame, its room given back then, so
    // that nothing drawn in this frame changes.
    void forget(const BitmapData& bitmap);
    // Starts a frame, before any draw: places not used for a while are given back (all of them,
    // to be packed again, when the pack ran out of room), and the bitmaps whose pixels changed, or
    // that found no room, are copied in.
    void beginFrame();

    uint32_t texture() const { return texture_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Bitmaps copied into the pack since it was made.
    uint64_t uploads() const { return uploads_; }

private:
    // A rectangle of the pack, a bitmap's border included.
    struct Region {
        int32_t x = 0, y = 0, width = 0, height = 0;
    };
    struct Entry {
        BitmapData* bitmap = nullptr;  // none once it went away
        uint64_t version = 0;  // of the pixels copied in; 0 while it has no room
        Region region;
        Place place;
        uint32_t lastUsed = 0;
    };
    // Shelves of regions, filled from the left, stacked from the top of the texture.
    struct Shelf {
        int32_t y = 0, height = 0, used = 0;
    };

    // Gives the entry room and its bitmap's current pixels when it lacks them and may take them
    // now; whether it then holds them.
    bool settle(Entry& entry, bool mayPlace, bool mayRewrite);
    bool makeRoom(int32_t width, int32_t height, Region& region);
    void upload(const BitmapData& bitmap, const Region& region);
    void clear();
    // Drops entry i, giving its room back.
    void drop(size_t i);

    uint32_t owner_;
    uint32_t texture_ = 0;
    int width_ = kFirstWidth, height_ = kFirstHeight;
    int textureWidth_ = 0, textureHeight_ = 0;  // of the texture's storage as last made
    std::vector<Entry> entries_;
    std::vector<const BitmapData*> keys_;  // entries_[i] is the bitmap keys_[i]
    std::vector<Region> free_;
    std::vector<Shelf> shelves_;
    int32_t bottom_ = 0;  // rows taken by shelves
    bool full_ = false;
    uint32_t frame_ = 1;
    uint64_t uploads_ = 0;
    std::vector<uint32_t> staging_;
};

}  // namespace platform
