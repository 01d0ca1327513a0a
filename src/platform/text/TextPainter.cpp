#include "platform/text/TextPainter.h"

#include <algorithm>
#include <cmath>

#include "platform/display/BoundsAccumulator.h"

namespace platform {

TextPainter::TextPainter(BitmapData& target, const Matrix& matrix, const Rectangle& clip)
    : target_(target), matrix_(matrix), inverse_(matrix), invertible_(inverse_.invert()), clip_(clip) {
    target_.lock();
}

TextPainter::~TextPainter() { target_.unlock(); }

template <class Visit>
void TextPainter::cover(const Rectangle& rect, Visit&& visit) {
    const Rectangle area = rect.intersection(clip_);
    if (!invertible_ || area.isEmpty()) return;
    BoundsAccumulator extent;
    extent.add(area, matrix_);
    const Rectangle r = extent.rect();
    const int x0 = std::max(0, int(std::floor(r.x))), y0 = std::max(0, int(std::floor(r.y)));
    const int x1 = std::min(target_.width(), int(std::ceil(r.right())));
    const int y1 = std::min(target_.height(), int(std::ceil(r.bottom())));
    for (int py = y0; py < y1; ++py)
        for (int px = x0; px < x1; ++px) {
            const double cx = px + 0.5, cy = py + 0.5;
            const double lx = inverse_.transformX(cx, cy), ly = inverse_.transformY(cx, cy);
            if (area.contains(lx, ly)) visit(px, py, lx, ly);
        }
}

void TextPainter::fillRect(const Rectangle& rect, uint32_t rgb) {
    cover(rect, [&](int px, int py, double, double) { blend(px, py, rgb, 255); });
}

void TextPainter::drawGlyph(const BitmapData& page, const GlyphAtlas::Glyph& glyph, double x, double y, uint32_t rgb) {
    cover(Rectangle{x, y, double(glyph.width), double(glyph.height)}, [&](int px, int py, double lx, double ly) {
        const int gx = std::min(glyph.width - 1, int(lx - x)), gy = std::min(glyph.height - 1, int(ly - y));
        blend(px, py, rgb, page.getPixel32(glyph.x + gx, glyph.y + gy) >> 24);
    });
}

void TextPainter::blend(int x, int y, uint32_t rgb, uint32_t alpha) {
    if (alpha == 0) return;
    const uint32_t dst = target_.getPixel32(x, y);
    const double sa = alpha / 255.0, da = (dst >> 24) / 255.0 * (1 - sa);
    const double oa = sa + da;
    auto channel = [&](int shift) {
        const double v = (((rgb >> shift) & 0xFF) * sa + ((dst >> shift) & 0xFF) * da) / oa;
        return uint32_t(std::lround(std::clamp(v, 0.0, 255.0))) << shift;
    };
    target_.setPixel32(x, y, uint32_t(std::lround(oa * 255)) << 24 | channel(16) | channel(8) | channel(0));
}

}  // namespace platform
