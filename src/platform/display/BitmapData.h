#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/display/BlendMode.h"
#include "platform/display/ZeroedAllocator.h"
#include "platform/geom/ColorTransform.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Rectangle.h"
#include "runtime/Ref.h"
#include "runtime/Reflect.h"
#include "runtime/ScriptMemory.h"

namespace platform {

class Graphics;
class Image;

// A rectangle of pixels in memory, drawable through its GL texture.
//
// Storage: one uint32_t per pixel, 0xAARRGGBB, colour channels PREMULTIPLIED by alpha, rows top
// to bottom. getPixel32/setPixel32 take and give straight (non-premultiplied) ARGB, so values
// with a low alpha lose precision on a round trip. A bitmap that is not transparent keeps every
// alpha at 0xFF.
//
// Every pixel change advances `version()`; the renderer uploads the texture on first draw and
// again only when the version moved. Between lock() and unlock() changes are gathered and count
// as one change at unlock().
//
// `moveToGpu` keeps the pixels only in the texture. Any later read or change of them (pixel
// reads, copies, drawing onto or from it, `data()`) first reads them back from the texture, on
// the game's thread; a bitmap whose renderer goes away gets its pixels back before it does.
class BitmapData : public rt::Object {
    RT_CLASS(BitmapData);

public:
    // The pixels of a bitmap made, decoded or given an image during a script's work are charged
    // to the scripts' memory (rt::ScriptMemory) while it holds them: past the bound it is refused
    // with a script error before they are taken.
    //
    // The most pixels a bitmap may hold (a square of kSquareSide, 1 GiB); more raise
    // "Invalid BitmapData.". A long thin strip (a gradient, a fade's cover) may be taller.
    static constexpr int32_t kSquareSide = 16384;
    static constexpr int64_t kMaxPixels = int64_t(kSquareSide) * kSquareSide;
    BitmapData(int width, int height, bool transparent = true, uint32_t fillColor = 0xFFFFFFFF);
    ~BitmapData() override;

    // Decodes a PNG file or PNG bytes; null when it cannot be read or decoded, or when its header
    // gives more than kMaxPixels pixels.
    static rt::Ref<BitmapData> fromFile(const std::string& path);
    static rt::Ref<BitmapData> fromPngBytes(std::span<const uint8_t> bytes);
    // A PNG file whose pixels are decoded when first drawn or read, for a picture made well before
    // it shows: its size is its header's, and it holds the file's bytes until then. Null as for
    // fromFile when the file or its header cannot be read; a body that does not decode later
    // leaves the bitmap transparent.
    static rt::Ref<BitmapData> fromFileDecodedOnUse(const std::string& path);
    // A transparent bitmap that takes over `argb`, width × height straight ARGB pixels row by row,
    // premultiplying them in place; none unless both sizes are above 0 and `argb` holds that many.
    static rt::Ref<BitmapData> fromStraightPixels(int width, int height, PixelVector&& argb);
    // Writes the pixels as an RGBA PNG; false when the file cannot be written or the bitmap is
    // disposed.
    bool savePng(const std::string& path) const;
    // Takes the size and pixels of a decoded image (a disposed bitmap ignores it).
    void takeImage(const Image& image);

    int width() const { return width_; }
    int height() const { return height_; }
    bool transparent() const { return transparent_; }
    bool disposed() const { return disposed_; }
    Rectangle rect() const { return {0, 0, double(width_), double(height_)}; }

    // Straight ARGB; 0 outside the bitmap.
    uint32_t getPixel32(int x, int y) const;
    // Ignored outside the bitmap.
    void setPixel32(int x, int y, uint32_t argb);
    // Fills the part of `rect` inside the bitmap with a straight ARGB colour.
    void fillRect(const Rectangle& rect, uint32_t argb);
    // Each channel of the part of `rect` inside the bitmap (straight colour) becomes
    // channel × multiplier + offset, clamped to 0..255.
    void colorTransform(const Rectangle& rect, const ColorTransform& transform);
    // Copies `sourceRect` of `source` to `destPoint`, clipped to both bitmaps. With
    // `alphaBitmap` each copied pixel is faded by that bitmap's alpha at `alphaPoint` plus the
    // pixel's place in `sourceRect` (transparent where that lies outside it). Without
    // `mergeAlpha` the pixels replace the destination; with it they are composited over it.
    void copyPixels(const BitmapData& source, const Rectangle& sourceRect, const Point& destPoint,
                    const BitmapData* alphaBitmap, const Point& alphaPoint, bool mergeAlpha = false);
    void copyPixels(const BitmapData& source, const Rectangle& sourceRect, const Point& destPoint,
                    bool mergeAlpha = false) {
        copyPixels(source, sourceRect, destPoint, nullptr, Point{}, mergeAlpha);
    }

    // Composites `source` onto this bitmap through `matrix` (source pixels to these pixels),
    // its colours through `colorTransform` (may be null), under the blend mode.
    // Each covered pixel samples the source at its centre: the nearest texel, or with
    // `smoothing` a bilinear blend in which texels past the source's edges are transparent.
    // With `clipRect` only the pixels whose centres lie inside it change.
    void draw(const BitmapData& source, const Matrix& matrix, const ColorTransform* colorTransform,
              BlendMode blend, const Rectangle* clipRect = nullptr, bool smoothing = false);
    // The same, normal blending without a colour transform.
    void draw(const BitmapData& source, const Matrix& matrix, bool smoothing = false,
              const Rectangle* clipRect = nullptr) {
        draw(source, matrix, nullptr, BlendMode::NORMAL, clipRect, smoothing);
    }

    // Rasterises recorded vector commands onto this bitmap (see GraphicsRasterizer): `matrix` maps
    // their coordinates to these pixels, `colorTransform` (may be null) colours them, only pixels
    // whose centres lie inside `clipRect` (may be null) change, `smoothing` filters bitmap fills,
    // `blend` combines them with the pixels below where a command names no blend mode.
    void draw(Graphics& source, const Matrix& matrix = {}, const ColorTransform* colorTransform = nullptr,
              const Rectangle* clipRect = nullptr, bool smoothing = false, BlendMode blend = BlendMode::NORMAL);

    // The part of `rect` inside the bitmap as bytes alpha, red, green, blue (straight colour) per
    // pixel, row by row, into `out` (resized; its capacity is reused).
    void getPixels(const Rectangle& rect, std::vector<uint8_t>& out) const;
    // Channel bit of copyChannel: red 1, green 2, blue 4, alpha 8.
    enum Channel : uint32_t { RED = 1, GREEN = 2, BLUE = 4, ALPHA = 8 };
    // Copies one channel of `sourceRect` of `source` into another channel of this bitmap at
    // `destPoint`, clipped to both bitmaps; the other channels stay (straight colour).
    void copyChannel(const BitmapData& source, const Rectangle& sourceRect, const Point& destPoint,
                     uint32_t sourceChannel, uint32_t destChannel);

    // Replaces every pixel, as one change, with opaque colours read as 0x??RRGGBB words (the top
    // byte is ignored), row by row; nothing unless `xrgb` holds width × height words.
    void setOpaquePixels(std::span<const uint32_t> xrgb);

    void lock();
    void unlock();
    // Locked for as long as this lives, however the work on it ends.
    class Locked {
    public:
        explicit Locked(BitmapData& bitmap) : bitmap_(bitmap) { bitmap_.lock(); }
        ~Locked() { bitmap_.unlock(); }
        Locked(const Locked&) = delete;
        Locked& operator=(const Locked&) = delete;

    private:
        BitmapData& bitmap_;
    };

    // Frees the pixels and the texture; the bitmap becomes 0 × 0 and ignores further edits.
    void dispose();
    void destroy() override { dispose(); }
    rt::Ref<BitmapData> clone() const;

    // Uploads the texture on the running GL renderer and frees the pixels in memory; false, with
    // nothing changed, without such a renderer.
    bool moveToGpu();
    // The pixels are held by the texture alone.
    bool onGpuOnly() const { return gpuOnly_; }
    // The pixels are still the encoded file's, not yet decoded (fromFileDecodedOnUse).
    bool decodePending() const { return !encoded_.empty(); }

    // Premultiplied pixels, width × height, row by row.
    const uint32_t* data() const {
        restorePixels();
        return pixels_.data();
    }
    uint64_t version() const { return version_; }

private:
    friend class Renderer;
    friend class SoftwareRenderer;
    friend class TexturePack;

    // The GL texture made from these pixels by one renderer.
    struct Texture {
        uint32_t id = 0;
        uint32_t owner = 0;        // serial of the renderer that made it; 0 for none
        uint64_t version = 0;      // pixel version last uploaded
        int32_t minFilter = 0;     // GL state last set on the texture object
        int32_t wrap = 0;
    };

    void changed();
    // Counts a change of the pixels as it ends, however it ends (the script's budget may end a
    // pass over a large picture midway).
    struct ChangedAtEnd {
        BitmapData& bitmap;
        ~ChangedAtEnd() { bitmap.changed(); }
    };
    // Whether every pixel is known to be transparent black: made so or cleared so, and not
    // changed since. Copies and clears that would leave such a bitmap as it is neither read nor
    // write its pixels, so pages nothing was drawn on stay unused.
    bool knownBlank() const { return blankAt_ == version_ && !changedWhileLocked_; }
    // Records that the pixels are all transparent black now.
    void markBlank() { blankAt_ = version_; }
    uint32_t premultiplied(uint32_t argb) const;
    // Brings the pixels into memory: decodes pending ones, reads those on the GPU only back.
    void restorePixels() const;
    void decodeEncoded() const;
    // Before a renderer goes: the pixels of the bitmaps whose textures it holds come back.
    static void restoreFromRenderer(uint32_t owner);

    int width_ = 0, height_ = 0;
    bool transparent_ = true;
    bool disposed_ = false;
    int lockDepth_ = 0;
    bool changedWhileLocked_ = false;
    uint64_t version_ = 1;
    // The version at which the pixels were last known blank (see knownBlank); 0 for never.
    uint64_t blankAt_ = 0;
    // Empty while the pixels are on the GPU only or still encoded; filled by the first reader.
    mutable PixelVector pixels_;
    // The PNG file's bytes while its pixels are not decoded.
    mutable std::vector<uint8_t> encoded_;
    mutable bool gpuOnly_ = false;
    Texture texture_;
    uint32_t packer_ = 0;  // serial of the renderer whose texture pack holds a copy; 0 for none
};

}  // namespace platform
