#include "platform/display/BitmapData.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <utility>

#include "platform/display/GraphicsRasterizer.h"
#include "platform/display/PngCodec.h"
#include "platform/display/PremultipliedPixel.h"
#include "platform/graphics/Image.h"
#include "platform/render/Renderer.h"
#include "runtime/Error.h"
#include "runtime/FileBytes.h"
#include "runtime/ScriptWork.h"

namespace platform {

using PremultipliedPixel::over;
using PremultipliedPixel::premultiply;
using PremultipliedPixel::sampleTexture;
using PremultipliedPixel::transformed;
using PremultipliedPixel::unpremultiply;

namespace {

// A script's size of 1e308 saturates to the integer maximum: refused with a script error rather
// than an allocation that fails.
void refuseOversize(int width, int height) {
    if (int64_t(width) * height > BitmapData::kMaxPixels) throw rt::Error(rt::Value("Invalid BitmapData."));
}

// Pixel span [begin, end) covered by a coordinate range, clipped to [0, limit).
void span(double start, double length, int limit, int& begin, int& end) {
    begin = std::clamp<long>(std::lround(start), 0, limit);
    end = std::clamp<long>(std::lround(start + length), begin, limit);
}

// A copy of `sourceRect` (of a source width × height) to `destPoint`, clipped to both bitmaps:
// w × h pixels from (srcX, srcY) to (left, top); w or h is 0 or less when nothing is copied.
struct CopyArea {
    int w, h, srcX, srcY, left, top;
};
CopyArea copyArea(int sourceWidth, int sourceHeight, const Rectangle& sourceRect, const Point& destPoint, int width,
                  int height) {
    int sx0, sx1, sy0, sy1;
    span(sourceRect.x, sourceRect.width, sourceWidth, sx0, sx1);
    span(sourceRect.y, sourceRect.height, sourceHeight, sy0, sy1);
    // Where the clipped source lands, then clip that to this bitmap.
    const long dx = std::lround(destPoint.x) + (sx0 - std::lround(sourceRect.x));
    const long dy = std::lround(destPoint.y) + (sy0 - std::lround(sourceRect.y));
    const long left = std::max<long>(dx, 0), top = std::max<long>(dy, 0);
    const long right = std::min<long>(dx + (sx1 - sx0), width), bottom = std::min<long>(dy + (sy1 - sy0), height);
    return {int(right - left), int(bottom - top), int(sx0 + (left - dx)), int(sy0 + (top - dy)), int(left), int(top)};
}

// Whether the `count` pixels hold only transparent black.
bool blank(const uint32_t* pixels, int count) {
    uint32_t any = 0;
    for (int i = 0; i < count; ++i) any |= pixels[i];
    return any == 0;
}

}  // namespace

BitmapData::BitmapData(int width, int height, bool transparent, uint32_t fillColor)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), transparent_(transparent) {
    if (width_ == 0 || height_ == 0) width_ = height_ = 0;
    refuseOversize(width_, height_);
    rt::ScriptMemory::checkItems(size_t(width_) * height_, sizeof(uint32_t));
    const uint32_t fill = premultiplied(fillColor);
    // Transparent black is the new storage's own zeros: pages nothing draws on stay unused.
    if (fill == 0) {
        pixels_ = PixelVector(size_t(width_) * height_);
        markBlank();
    } else pixels_.assign(size_t(width_) * height_, fill);
}

namespace {

// The bitmaps on the GPU only, for their renderer to give back their pixels before it goes.
std::vector<const BitmapData*>& gpuOnlyBitmaps() {
    static std::vector<const BitmapData*> list;
    return list;
}

}  // namespace

BitmapData::~BitmapData() {
    if (gpuOnly_) std::erase(gpuOnlyBitmaps(), this);
    Renderer::releaseTexture(texture_.owner, texture_.id);
    if (packer_) Renderer::forgetPacked(packer_, *this);
}

bool BitmapData::moveToGpu() {
    if (gpuOnly_) return true;
    Renderer* renderer = Renderer::active();
    if (disposed_ || width_ == 0 || !renderer || !renderer->uploadTexture(*this)) return false;
    PixelVector().swap(pixels_);
    gpuOnly_ = true;
    // What the texture comes back with is not tracked.
    blankAt_ = 0;
    gpuOnlyBitmaps().push_back(this);
    return true;
}

void BitmapData::restorePixels() const {
    if (!encoded_.empty()) decodeEncoded();
    if (!gpuOnly_) return;
    BitmapData& self = const_cast<BitmapData&>(*this);
    gpuOnly_ = false;
    std::erase(gpuOnlyBitmaps(), this);
    pixels_ = PixelVector(size_t(width_) * height_);
    // A texture that is gone took the pixels along: the bitmap stays, transparent.
    if (!Renderer::readTexture(self)) {
        Renderer::releaseTexture(texture_.owner, texture_.id);
        self.texture_ = {};
        ++self.version_;
    }
}

void BitmapData::restoreFromRenderer(uint32_t owner) {
    const std::vector<const BitmapData*> list = gpuOnlyBitmaps();
    for (const BitmapData* bitmap : list)
        if (bitmap->texture_.owner == owner) bitmap->restorePixels();
}

// A read PNG as a bitmap; null when it was no readable PNG. One over the size limit is refused
// from its header as an unreadable one, its pixels never decoded (the decoder would allocate
// them all first): a mod's image is then missing, not an error that ends what loads it.
static rt::Ref<BitmapData> decoded(bool read, PngCodec::Image& image) {
    return read ? BitmapData::fromStraightPixels(image.width, image.height, std::move(image.pixels)) : nullptr;
}

rt::Ref<BitmapData> BitmapData::fromFile(const std::string& path) {
    PngCodec::Image image;
    return decoded(PngCodec::readFile(path, image, kMaxPixels), image);
}

rt::Ref<BitmapData> BitmapData::fromPngBytes(std::span<const uint8_t> bytes) {
    PngCodec::Image image;
    return decoded(PngCodec::readBytes(bytes, image, kMaxPixels), image);
}

rt::Ref<BitmapData> BitmapData::fromFileDecodedOnUse(const std::string& path) {
    std::optional<std::vector<uint8_t>> bytes = rt::readFileBytes(path);
    int width = 0, height = 0;
    if (!bytes || !PngCodec::readSize(*bytes, width, height) || width <= 0 || height <= 0 ||
        int64_t(width) * height > kMaxPixels)
        return nullptr;
    auto bitmap = rt::make<BitmapData>(0, 0, true, 0);
    bitmap->width_ = width;
    bitmap->height_ = height;
    bitmap->encoded_ = std::move(*bytes);
    bitmap->changed();
    return bitmap;
}

void BitmapData::decodeEncoded() const {
    const std::vector<uint8_t> bytes = std::exchange(encoded_, {});
    PngCodec::Image image;
    if (PngCodec::readBytes(bytes, image, kMaxPixels) && image.width == width_ && image.height == height_) {
        std::transform(image.pixels.begin(), image.pixels.end(), image.pixels.begin(), premultiply);
        pixels_ = std::move(image.pixels);
    } else pixels_ = PixelVector(size_t(width_) * height_);
}

rt::Ref<BitmapData> BitmapData::fromStraightPixels(int width, int height, PixelVector&& argb) {
    if (width <= 0 || height <= 0 || argb.size() != size_t(width) * size_t(height)) return nullptr;
    refuseOversize(width, height);
    // Made empty and given the pixels, rather than filled first.
    auto bitmap = rt::make<BitmapData>(0, 0, true, 0);
    std::transform(argb.begin(), argb.end(), argb.begin(), premultiply);
    bitmap->width_ = width;
    bitmap->height_ = height;
    bitmap->pixels_ = std::move(argb);
    bitmap->changed();
    return bitmap;
}

bool BitmapData::savePng(const std::string& path) const {
    restorePixels();
    if (disposed_) return false;
    PngCodec::Image image{width_, height_, {}};
    image.pixels.resize(pixels_.size());
    std::transform(pixels_.begin(), pixels_.end(), image.pixels.begin(), unpremultiply);
    return PngCodec::writeFile(path, image);
}

void BitmapData::takeImage(const Image& image) {
    restorePixels();
    if (disposed_) return;
    rt::ScriptMemory::checkItems(image.pixels().size(), sizeof(uint32_t));
    width_ = image.width();
    height_ = image.height();
    pixels_.resize(image.pixels().size());
    std::transform(image.pixels().begin(), image.pixels().end(), pixels_.begin(),
                   [this](uint32_t argb) { return premultiplied(argb); });
    changed();
}

uint32_t BitmapData::premultiplied(uint32_t argb) const {
    return transparent_ ? premultiply(argb) : (argb | 0xFF000000u);
}

void BitmapData::changed() {
    if (lockDepth_ > 0) changedWhileLocked_ = true;
    else ++version_;
}

uint32_t BitmapData::getPixel32(int x, int y) const {
    restorePixels();
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return unpremultiply(pixels_[size_t(y) * width_ + x]);
}

void BitmapData::setPixel32(int x, int y, uint32_t argb) {
    restorePixels();
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[size_t(y) * width_ + x] = premultiplied(argb);
    changed();
}

void BitmapData::fillRect(const Rectangle& rect, uint32_t argb) {
    restorePixels();
    int x0, x1, y0, y1;
    span(rect.x, rect.width, width_, x0, x1);
    span(rect.y, rect.height, height_, y0, y1);
    if (x0 == x1 || y0 == y1) return;
    const uint32_t value = premultiplied(argb);
    const bool wasBlank = knownBlank();
    if (value != 0 || !wasBlank)
        for (int y = y0; y < y1; ++y) std::fill_n(pixels_.begin() + size_t(y) * width_ + x0, x1 - x0, value);
    changed();
    if (value == 0 && (wasBlank || (x0 == 0 && y0 == 0 && x1 == width_ && y1 == height_))) markBlank();
}

void BitmapData::colorTransform(const Rectangle& rect, const ColorTransform& t) {
    restorePixels();
    int x0, x1, y0, y1;
    span(rect.x, rect.width, width_, x0, x1);
    span(rect.y, rect.height, height_, y0, y1);
    if (x0 == x1 || y0 == y1) return;
    // Transparent pixels stay so unless an offset adds alpha: the blank rows of a large picture
    // (a text's layer) are only looked at.
    const bool keepsBlank = transparent_ && !(t.alphaOffset > 0);
    const ChangedAtEnd changing{*this};
    rt::ScriptWork work;
    for (int y = y0; y < y1; ++y) {
        work.step(size_t(x1 - x0));
        uint32_t* row = pixels_.data() + size_t(y) * width_;
        if (keepsBlank && blank(row + x0, x1 - x0)) continue;
        for (int x = x0; x < x1; ++x)
            if (!keepsBlank || row[x] != 0) row[x] = premultiplied(transformed(unpremultiply(row[x]), t));
    }
}

void BitmapData::copyPixels(const BitmapData& source, const Rectangle& sourceRect, const Point& destPoint,
                            const BitmapData* alphaBitmap, const Point& alphaPoint, bool mergeAlpha) {
    restorePixels();
    source.restorePixels();
    if (alphaBitmap) alphaBitmap->restorePixels();
    const CopyArea area = copyArea(source.width_, source.height_, sourceRect, destPoint, width_, height_);
    if (area.w <= 0 || area.h <= 0) return;
    // Blank pixels copied, faded or composited onto a blank bitmap leave it blank.
    const bool destBlank = knownBlank();
    if (destBlank && source.knownBlank()) {
        changed();
        markBlank();
        return;
    }
    const int w = area.w, h = area.h, srcX = area.srcX, srcY = area.srcY;
    const long left = area.left, top = area.top;
    // Copying within one bitmap reads from a snapshot so overlapping areas stay intact.
    std::vector<uint32_t> snapshot;
    const uint32_t* from = source.pixels_.data();
    int fromStride = source.width_;
    if (&source == this) {
        snapshot.resize(size_t(w) * h);
        for (int y = 0; y < h; ++y)
            std::copy_n(from + size_t(srcY + y) * fromStride + srcX, w, snapshot.begin() + size_t(y) * w);
        from = snapshot.data();
        fromStride = w;
    } else {
        from += size_t(srcY) * fromStride + srcX;
    }
    // The alpha bitmap's pixel for the copied pixel (x, y) of the clipped area.
    const long alphaX = std::lround(alphaPoint.x) + srcX - std::lround(sourceRect.x);
    const long alphaY = std::lround(alphaPoint.y) + srcY - std::lround(sourceRect.y);
    const auto faded = [&](uint32_t p, int x, int y) {
        const long ax = alphaX + x, ay = alphaY + y;
        if (ax < 0 || ay < 0 || ax >= alphaBitmap->width_ || ay >= alphaBitmap->height_) return 0u;
        const uint32_t a = alphaBitmap->pixels_[size_t(ay) * alphaBitmap->width_ + ax] >> 24;
        auto ch = [&](int shift) { return ((((p >> shift) & 0xFF) * a + 127) / 255) << shift; };
        return ch(24) | ch(16) | ch(8) | ch(0);
    };
    const ChangedAtEnd changing{*this};
    rt::ScriptWork work;
    for (int y = 0; y < h; ++y) {
        work.step(size_t(w));
        const uint32_t* s = from + size_t(y) * fromStride;
        uint32_t* d = pixels_.data() + size_t(top + y) * width_ + left;
        if (!alphaBitmap && !mergeAlpha && transparent_) {
            // Transparent rows copied onto transparent rows are not written: a blank bitmap copied
            // onto a new one (a sprite's frame copy) leaves the copy's pages unused. The
            // destination is read only under a blank source row, so a fresh copy of a drawn row
            // takes its page once.
            if (!blank(s, w) || (!destBlank && !blank(d, w))) std::copy_n(s, w, d);
            continue;
        }
        for (int x = 0; x < w; ++x) {
            const uint32_t source = alphaBitmap ? faded(s[x], x, y) : s[x];
            uint32_t p = mergeAlpha ? over(source, d[x]) : source;
            if (!transparent_) p = unpremultiply(p) | 0xFF000000u;
            d[x] = p;
        }
    }
}

void BitmapData::draw(const BitmapData& source, const Matrix& matrix, const ColorTransform* colorTransform,
                      BlendMode blend, const Rectangle* clipRect, bool smoothing) {
    restorePixels();
    source.restorePixels();
    Matrix inverse = matrix;
    const double parts[] = {matrix.a, matrix.b, matrix.c, matrix.d, matrix.tx, matrix.ty};
    const bool finite = std::all_of(std::begin(parts), std::end(parts), [](double v) { return std::isfinite(v); });
    if (!finite || source.width_ == 0 || source.height_ == 0 || !inverse.invert()) return;
    // The destination pixels whose centres can fall inside the transformed source.
    const double w = source.width_, h = source.height_;
    const double xs[] = {matrix.transformX(0, 0), matrix.transformX(w, 0), matrix.transformX(0, h),
                         matrix.transformX(w, h)};
    const double ys[] = {matrix.transformY(0, 0), matrix.transformY(w, 0), matrix.transformY(0, h),
                         matrix.transformY(w, h)};
    const auto [minX, maxX] = std::minmax_element(std::begin(xs), std::end(xs));
    const auto [minY, maxY] = std::minmax_element(std::begin(ys), std::end(ys));
    const double pad = smoothing ? 1 : 0;
    int x0 = int(std::clamp(std::floor(*minX - pad), 0.0, double(width_)));
    int x1 = int(std::clamp(std::ceil(*maxX + pad), 0.0, double(width_)));
    int y0 = int(std::clamp(std::floor(*minY - pad), 0.0, double(height_)));
    int y1 = int(std::clamp(std::ceil(*maxY + pad), 0.0, double(height_)));
    if (clipRect) {
        x0 = std::max(x0, int(std::ceil(clipRect->x - 0.5)));
        x1 = std::min(x1, int(std::ceil(clipRect->right() - 0.5)));
        y0 = std::max(y0, int(std::ceil(clipRect->y - 0.5)));
        y1 = std::min(y1, int(std::ceil(clipRect->bottom() - 0.5)));
    }
    if (x0 >= x1 || y0 >= y1) return;

    const uint32_t* src = source.pixels_.data();
    auto texel = [&](long x, long y) -> uint32_t {
        return x < 0 || y < 0 || x >= source.width_ || y >= source.height_ ? 0 : src[size_t(y) * source.width_ + x];
    };

    if (colorTransform && colorTransform->isIdentity()) colorTransform = nullptr;
    // Reads from a copy when drawing a bitmap into itself.
    const PixelVector snapshot = &source == this ? pixels_ : PixelVector();
    if (&source == this) src = snapshot.data();
    // Without rotation or skew each row samples the same rows of the source: a row whose samples
    // all fall in blank rows draws nothing, so a mostly blank source (a text's layer) costs a look.
    // (Kept by the thread between draws: a frame drawn on the CPU draws each sprite so.)
    const bool axisAligned = matrix.b == 0 && matrix.c == 0;
    static thread_local std::vector<int8_t> blankRows;
    blankRows.assign(axisAligned ? size_t(source.height_) : 0, -1);
    const auto blankRow = [&](long row) {
        if (row < 0 || row >= source.height_) return true;
        int8_t& known = blankRows[size_t(row)];
        if (known < 0) known = blank(src + size_t(row) * source.width_, source.width_);
        return known == 1;
    };
    const ChangedAtEnd changing{*this};
    rt::ScriptWork work;
    for (int y = y0; y < y1; ++y) {
        work.step(size_t(x1 - x0));
        if (axisAligned) {
            const double v = inverse.transformY(0.5, y + 0.5);
            const long row = PremultipliedPixel::texelIndex(smoothing ? v - 0.5 : v);
            if (blankRow(row) && (!smoothing || blankRow(row + 1))) continue;
        }
        for (int x = x0; x < x1; ++x) {
            const double cx = x + 0.5, cy = y + 0.5;
            uint32_t p = sampleTexture(texel, inverse.transformX(cx, cy), inverse.transformY(cx, cy), smoothing);
            if (colorTransform && p) p = premultiply(transformed(unpremultiply(p), *colorTransform));
            if (p == 0) continue;
            uint32_t& d = pixels_[size_t(y) * width_ + x];
            d = PremultipliedPixel::blend(p, d, blend);
            if (!transparent_) d = unpremultiply(d) | 0xFF000000u;
        }
    }
}

void BitmapData::draw(Graphics& source, const Matrix& matrix, const ColorTransform* colorTransform,
                      const Rectangle* clipRect, bool smoothing, BlendMode blend) {
    restorePixels();
    if (source.empty() || disposed_) return;
    source.finishPath();
    GraphicsRasterizer::draw({pixels_.data(), width_, height_, transparent_}, source, matrix, colorTransform,
                             clipRect, smoothing, blend);
    changed();
}

void BitmapData::getPixels(const Rectangle& rect, std::vector<uint8_t>& out) const {
    restorePixels();
    int x0, x1, y0, y1;
    span(rect.x, rect.width, width_, x0, x1);
    span(rect.y, rect.height, height_, y0, y1);
    out.resize(size_t(x1 - x0) * (y1 - y0) * 4);
    uint8_t* o = out.data();
    rt::ScriptWork work;
    for (int y = y0; y < y1; ++y) {
        work.step(size_t(x1 - x0));
        for (int x = x0; x < x1; ++x) {
            const uint32_t argb = unpremultiply(pixels_[size_t(y) * width_ + x]);
            *o++ = uint8_t(argb >> 24), *o++ = uint8_t(argb >> 16), *o++ = uint8_t(argb >> 8), *o++ = uint8_t(argb);
        }
    }
}

void BitmapData::copyChannel(const BitmapData& source, const Rectangle& sourceRect, const Point& destPoint,
                             uint32_t sourceChannel, uint32_t destChannel) {
    restorePixels();
    source.restorePixels();
    auto shiftOf = [](uint32_t channel) {
        return channel == RED ? 16 : channel == GREEN ? 8 : channel == BLUE ? 0 : channel == ALPHA ? 24 : -1;
    };
    const int from = shiftOf(sourceChannel), to = shiftOf(destChannel);
    const CopyArea area = copyArea(source.width_, source.height_, sourceRect, destPoint, width_, height_);
    if (from < 0 || to < 0 || area.w <= 0 || area.h <= 0) return;
    const PixelVector snapshot = &source == this ? pixels_ : PixelVector();
    const uint32_t* src = &source == this ? snapshot.data() : source.pixels_.data();
    const ChangedAtEnd changing{*this};
    rt::ScriptWork work;
    for (int y = area.top; y < area.top + area.h; ++y) {
        work.step(size_t(area.w));
        for (int x = area.left; x < area.left + area.w; ++x) {
            const uint32_t s =
                unpremultiply(src[size_t(area.srcY + y - area.top) * source.width_ + (area.srcX + x - area.left)]);
            uint32_t& d = pixels_[size_t(y) * width_ + x];
            const uint32_t value = (s >> from) & 0xFF;
            d = premultiplied((unpremultiply(d) & ~(0xFFu << to)) | (value << to));
        }
    }
}

void BitmapData::setOpaquePixels(std::span<const uint32_t> xrgb) {
    restorePixels();
    if (disposed_ || xrgb.size() != pixels_.size()) return;
    std::transform(xrgb.begin(), xrgb.end(), pixels_.begin(), [](uint32_t pixel) { return pixel | 0xFF000000u; });
    changed();
}

void BitmapData::lock() { ++lockDepth_; }

void BitmapData::unlock() {
    if (lockDepth_ == 0 || --lockDepth_ > 0) return;
    if (changedWhileLocked_) ++version_;
    changedWhileLocked_ = false;
}

void BitmapData::dispose() {
    if (disposed_) return;
    disposed_ = true;
    std::vector<uint8_t>().swap(encoded_);
    if (gpuOnly_) std::erase(gpuOnlyBitmaps(), this);
    gpuOnly_ = false;
    width_ = height_ = 0;
    PixelVector().swap(pixels_);
    Renderer::releaseTexture(texture_.owner, texture_.id);
    texture_ = {};
}

rt::Ref<BitmapData> BitmapData::clone() const {
    restorePixels();
    auto copy = rt::make<BitmapData>(width_, height_, transparent_, 0);
    // The copy's new storage is zeros: the blocks of a page's size that hold only zeros are left
    // so, and its pages that nothing was drawn on stay unused too.
    constexpr size_t kBlock = 1024;
    for (size_t at = 0; at < pixels_.size(); at += kBlock) {
        const size_t count = std::min(kBlock, pixels_.size() - at);
        const uint32_t* from = pixels_.data() + at;
        if (!blank(from, int(count))) std::copy_n(from, count, copy->pixels_.data() + at);
    }
    if (!knownBlank()) copy->blankAt_ = 0;
    copy->disposed_ = disposed_;
    return copy;
}

RT_REFLECT(BitmapData, "openfl.display.BitmapData", rt::Object) {
    r.construct([](rt::Args a) {
        return rt::make<BitmapData>(a.integer(0), a.integer(1), a.flag(2, true),
                                    uint32_t(a.integer(3, int32_t(0xFFFFFFFF))));
    });
    r.property("width", &BitmapData::width);
    r.property("height", &BitmapData::height);
    r.property("transparent", &BitmapData::transparent);
    r.method("getPixel32", &BitmapData::getPixel32);
    r.method("setPixel32", &BitmapData::setPixel32);
    r.method("lock", &BitmapData::lock);
    r.method("unlock", &BitmapData::unlock);
    r.method("dispose", &BitmapData::dispose);
    r.method("clone", &BitmapData::clone);
    r.staticMethod("fromFile", &BitmapData::fromFile);
}

}  // namespace platform
