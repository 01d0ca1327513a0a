#include "platform/text/TextPainter.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <utility>

#include "platform/display/BoundsAccumulator.h"
#include "platform/display/PremultipliedPixel.h"
#include "runtime/Numbers.h"
#include "runtime/ScriptWork.h"

namespace platform {

namespace {

// `rgb` at `alpha` (1..255) over the straight pixel `below`.
uint32_t over(uint32_t below, uint32_t rgb, uint32_t alpha) {
    // Over nothing, or covering all: the colour itself.
    if (below >> 24 == 0 || alpha == 255) return alpha << 24 | rgb;
    // Over an opaque pixel the mix never lies halfway between two whole values: whole numbers
    // round it as the general way does.
    if (below >> 24 == 255) {
        auto mix = [&](int shift) {
            return ((((rgb >> shift) & 0xFF) * alpha + ((below >> shift) & 0xFF) * (255 - alpha) + 127) / 255) << shift;
        };
        return 0xFF000000u | mix(16) | mix(8) | mix(0);
    }
    const double sa = alpha / 255.0, da = (below >> 24) / 255.0 * (1 - sa);
    const double oa = sa + da;
    auto channel = [&](int shift) {
        const double v = (((rgb >> shift) & 0xFF) * sa + ((below >> shift) & 0xFF) * da) / oa;
        return uint32_t(std::lround(std::clamp(v, 0.0, 255.0))) << shift;
    };
    return uint32_t(std::lround(oa * 255)) << 24 | channel(16) | channel(8) | channel(0);
}

// Whether `rgb` reads back unchanged from a bitmap at every partial alpha (black, white, the
// primaries): a colour blended over itself then stays itself.
bool keptByBitmaps(uint32_t rgb) {
    for (uint32_t a = 1; a < 255; ++a)
        if (PremultipliedPixel::unpremultiply(PremultipliedPixel::premultiply(a << 24 | rgb)) != (a << 24 | rgb))
            return false;
    return true;
}

// One copy's coverage `a` over the coverage so far, `below`, as blend() rounds its alpha
// (below + a × (255 − below) / 255, which stays within 16 bits); `met` marks where a partial
// coverage met another. Whole numbers, or 8 of them at once (compared as signed numbers, which
// processors compare lane by lane).
template <class T, class Signed>
void addCoverage(T a, T& below, T& met) {
    const Signed sa = (Signed)a, sb = (Signed)below;
    met |= (T)((sa > 0) & (sa < 255) & (sb > 0) & (sb < 255));
    const T added = a * (255 - below) + 128;
    below += (added + (added >> 8)) >> 8;
}

// A row of one copy's coverage over the row so far.
void coverRow(const uint8_t* from, uint16_t* below, uint16_t* met, int n) {
    using Bytes = uint8_t __attribute__((vector_size(8)));
    using Words = uint16_t __attribute__((vector_size(16)));
    using SignedWords = int16_t __attribute__((vector_size(16)));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        Bytes bytes;
        Words words, meeting;
        std::memcpy(&bytes, from + i, sizeof bytes);
        std::memcpy(&words, below + i, sizeof words);
        std::memcpy(&meeting, met + i, sizeof meeting);
        addCoverage<Words, SignedWords>(__builtin_convertvector(bytes, Words), words, meeting);
        std::memcpy(below + i, &words, sizeof words);
        std::memcpy(met + i, &meeting, sizeof meeting);
    }
    for (; i < n; ++i) {
        uint32_t words = below[i], meeting = met[i];
        addCoverage<uint32_t, int32_t>(from[i], words, meeting);
        below[i] = uint16_t(words), met[i] = uint16_t(meeting);
    }
}

}  // namespace

TextPainter::TextPainter(BitmapData& target, const Matrix& matrix, const Rectangle& clip)
    : target_(target), matrix_(matrix), inverse_(matrix), invertible_(inverse_.invert()), clip_(clip),
      canvasWidth_(target.width()), canvasHeight_(target.height()) {
    target_.lock();
}

TextPainter::Room& TextPainter::spareRoom() {
    static thread_local Room spare;
    return spare;
}

template <class At>
void TextPainter::spansOf(std::vector<Span>& spans, int size, double from, double to, At&& at) {
    // Where the centres' field pixel stops lying the same number of places back (rounding far
    // from the origin), a new span starts.
    spans.clear();
    for (int p = 0; p < size; ++p) {
        const double v = at(p);
        if (!(v >= from && v < to)) continue;
        const int shift = p - int(PremultipliedPixel::texelIndex(v));
        if (spans.empty() || spans.back().last != p || spans.back().shift != shift) spans.push_back({p, p, shift});
        ++spans.back().last;
    }
}

TextPainter::TextPainter(BitmapData& target, std::span<const Matrix> copies, const Rectangle& clip)
    : target_(target), invertible_(true), clip_(clip), canvasWidth_(0), canvasHeight_(0) {
    target_.lock();
    const bool moves = std::all_of(copies.begin(), copies.end(),
                                   [](const Matrix& m) { return m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1; });
    // Centres far beyond any bitmap's side do not map to field pixels of an int.
    const double far = double(INT_MAX / 4);
    const Rectangle field = clip.intersection(Rectangle{-far, -far, 2 * far, 2 * far});
    if (copies.size() < 2 || !moves) return;
    room_ = std::exchange(spareRoom(), Room{});
    tookRoom_ = true;
    room_.colours.clear();
    int64_t left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    const auto reach = [](const std::vector<Span>& spans, int64_t& low, int64_t& high) {
        for (const Span& s : spans)
            low = std::min<int64_t>(low, s.first - s.shift), high = std::max<int64_t>(high, s.last - s.shift);
    };
    for (const Matrix& m : copies) {
        Matrix inverse = m;
        inverse.invert();
        const auto fieldX = [&](int p) { return inverse.transformX(p + 0.5, 0.5); };
        const auto fieldY = [&](int p) { return inverse.transformY(0.5, p + 0.5); };
        if (copyCount_ == room_.copies.size()) room_.copies.emplace_back();
        Copy& c = room_.copies[copyCount_];
        spansOf(c.columns, target.width(), field.x, field.right(), fieldX);
        spansOf(c.rows, target.height(), field.y, field.bottom(), fieldY);
        if (c.columns.empty() || c.rows.empty()) continue;
        reach(c.columns, left, right);
        reach(c.rows, top, bottom);
        ++copyCount_;
    }
    sheet_ = true;
    if (copyCount_ == 0) return;
    // Copies far apart would make a sheet mostly of the space between them: they are painted
    // one by one.
    const int64_t area = (right - left) * (bottom - top);
    if (area > 2 * int64_t(target.width()) * target.height() + (1 << 20)) {
        copyCount_ = 0;
        sheet_ = false;
        return;
    }
    sheetLeft_ = int(left), sheetTop_ = int(top);
    canvasWidth_ = int(right - left), canvasHeight_ = int(bottom - top);
    matrix_ = Matrix{1, 0, 0, 1, -double(left), -double(top)};
    inverse_ = Matrix{1, 0, 0, 1, double(left), double(top)};
    clip_ = Rectangle{double(left), double(top), double(canvasWidth_), double(canvasHeight_)};
    room_.coverage.assign(size_t(area), 0);
}

TextPainter::~TextPainter() {
    target_.unlock();
    if (tookRoom_) spareRoom() = std::move(room_);
}

template <class Visit>
void TextPainter::cover(const Rectangle& rect, Visit&& visit) {
    const Rectangle area = rect.intersection(clip_);
    if (!invertible_ || area.isEmpty()) return;
    BoundsAccumulator extent;
    extent.add(area, matrix_);
    const Rectangle r = extent.rect();
    // (Saturated: a matrix of NaN or infinities, a script's, covers no pixel.)
    const int x0 = std::max(0, rt::saturate<int>(std::floor(r.x))), y0 = std::max(0, rt::saturate<int>(std::floor(r.y)));
    const int x1 = std::min(canvasWidth_, rt::saturate<int>(std::ceil(r.right())));
    const int y1 = std::min(canvasHeight_, rt::saturate<int>(std::ceil(r.bottom())));
    for (int py = y0; py < y1; ++py)
        for (int px = x0; px < x1; ++px) {
            const double cx = px + 0.5, cy = py + 0.5;
            const double lx = inverse_.transformX(cx, cy), ly = inverse_.transformY(cx, cy);
            if (area.contains(lx, ly)) visit(px, py, lx, ly);
        }
}

void TextPainter::fillRect(const Rectangle& rect, uint32_t rgb) {
    cover(rect, [&](int px, int py, double, double) { put(px, py, rgb, 255); });
}

void TextPainter::drawGlyph(const BitmapData& page, const GlyphAtlas::Glyph& glyph, double x, double y, uint32_t rgb) {
    if (glyph.x < 0 || glyph.y < 0 || glyph.x + glyph.width > page.width() || glyph.y + glyph.height > page.height())
        return;
    // Premultiplied texels keep their alpha.
    const uint32_t* texels = page.data();
    cover(Rectangle{x, y, double(glyph.width), double(glyph.height)}, [&](int px, int py, double lx, double ly) {
        const int gx = std::min(glyph.width - 1, int(lx - x)), gy = std::min(glyph.height - 1, int(ly - y));
        put(px, py, rgb, texels[size_t(glyph.y + gy) * page.width() + size_t(glyph.x + gx)] >> 24);
    });
}

void TextPainter::put(int x, int y, uint32_t rgb, uint32_t alpha) {
    if (sheet_) lay(x, y, rgb, alpha);
    else blend(x, y, rgb, alpha);
}

void TextPainter::blend(int x, int y, uint32_t rgb, uint32_t alpha) {
    if (alpha == 0) return;
    target_.setPixel32(x, y, alpha == 255 ? 0xFF000000u | rgb : over(target_.getPixel32(x, y), rgb, alpha));
}

void TextPainter::lay(int x, int y, uint32_t rgb, uint32_t alpha) {
    if (alpha == 0) return;
    if (!laid_) colour_ = rgb, laid_ = true;
    const size_t i = size_t(y) * canvasWidth_ + x;
    uint8_t& coverage = room_.coverage[i];
    if (coverage == 0) {
        coverage = uint8_t(alpha);
        setColour(i, rgb);
        return;
    }
    // Pieces overlapping within one copy: their mix stands for them.
    const std::vector<uint32_t>& colours = room_.colours;
    const uint32_t mix = over(uint32_t(coverage) << 24 | (colours.empty() ? colour_ : colours[i]), rgb, alpha);
    coverage = uint8_t(mix >> 24);
    setColour(i, mix & 0xFFFFFF);
}

void TextPainter::setColour(size_t texel, uint32_t rgb) {
    std::vector<uint32_t>& colours = room_.colours;
    if (colours.empty()) {
        if (rgb == colour_) return;
        colours.assign(room_.coverage.size(), colour_);
    }
    colours[texel] = rgb;
}

const TextPainter::Span* TextPainter::spanHolding(const std::vector<Span>& spans, int p) {
    const auto span =
        std::find_if(spans.begin(), spans.end(), [p](const Span& s) { return p >= s.first && p < s.last; });
    return span == spans.end() ? nullptr : &*span;
}

long TextPainter::texelOf(const Copy& c, int x, int y) const {
    const Span *column = spanHolding(c.columns, x), *row = spanHolding(c.rows, y);
    if (!column || !row) return -1;
    return long(y - row->shift - sheetTop_) * canvasWidth_ + (x - column->shift - sheetLeft_);
}

void TextPainter::finish() {
    // Each row's coverage through the copies in turn, each over the ones before as blend() does
    // it, and where two partial coverages met. A pixel transparent before, covered by one
    // colour without such a meeting (or in a colour bitmaps keep), takes that colour at that
    // coverage, as the copies blended one by one would leave it; any other covered pixel is
    // blended copy by copy.
    const int width = target_.width();
    std::vector<uint16_t>& alpha = room_.alpha;
    std::vector<uint16_t>& met = room_.met;
    alpha.resize(static_cast<size_t>(width));
    met.resize(static_cast<size_t>(width));
    const std::vector<uint8_t>& coverage = room_.coverage;
    const std::vector<uint32_t>& colours = room_.colours;
    const bool oneColour = colours.empty(), kept = oneColour && keptByBitmaps(colour_);
    rt::ScriptWork work;
    for (int y = 0; y < target_.height(); ++y) {
        // Only the columns the copies cover on the row are worked on: most of a large picture is
        // left as it is, unread.
        int left = width, right = 0;
        for (const Copy& c : copies())
            if (spanHolding(c.rows, y))
                for (const Span& s : c.columns) left = std::min(left, s.first), right = std::max(right, s.last);
        if (left >= right) continue;
        work.step(size_t(right - left));
        std::fill(alpha.begin() + left, alpha.begin() + right, 0);
        std::fill(met.begin() + left, met.begin() + right, 0);
        for (const Copy& c : copies()) {
            const Span* row = spanHolding(c.rows, y);
            if (!row) continue;
            const size_t line = size_t(y - row->shift - sheetTop_) * canvasWidth_;
            for (const Span& s : c.columns)
                coverRow(coverage.data() + line + (s.first - s.shift - sheetLeft_), alpha.data() + s.first,
                         met.data() + s.first, s.last - s.first);
        }
        for (int x = left; x < right; ++x) {
            if (alpha[x] == 0) continue;
            if (oneColour && (kept || !met[x]) && target_.getPixel32(x, y) == 0) {
                target_.setPixel32(x, y, uint32_t(alpha[x]) << 24 | colour_);
                continue;
            }
            for (const Copy& c : copies()) {
                const long texel = texelOf(c, x, y);
                if (texel < 0) continue;
                blend(x, y, oneColour ? colour_ : colours[size_t(texel)], coverage[size_t(texel)]);
            }
        }
    }
}

}  // namespace platform
