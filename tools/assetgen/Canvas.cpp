/*
 * Holds a picture as one row-major array of pixels and draws on it with antialiasing. Polygons and
 * discs are reduced to a point test that fillShape samples, while rectangles go straight to blend.
 * Both ways end in blend, which mixes the colour over what is already there and stores it through
 * set. Anything outside the picture is ignored, so callers may draw past the edges.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>

Canvas::Canvas(int width, int height, uint32_t fill)
    : width_(width), height_(height), pixels_(size_t(width) * height, fill) {}

uint32_t Canvas::get(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return pixels_[size_t(y) * width_ + x];
}

void Canvas::set(int x, int y, uint32_t argb) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[size_t(y) * width_ + x] = argb;
}

// Source-over for straight alpha: channels are weighted by alpha and divided by the resulting
// alpha again. 0x80FFFFFF over opaque black gives sa 0.502, oa 1 and channels of 128.
void Canvas::blend(int x, int y, uint32_t argb, double coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage <= 0) return;
    const double sa = ((argb >> 24) & 0xFF) / 255.0 * std::min(coverage, 1.0);
    const uint32_t dst = get(x, y);
    const double da = ((dst >> 24) & 0xFF) / 255.0;
    const double oa = sa + da * (1 - sa);
    // Both pixels are fully clear here, and the division by oa below would have no meaning.
    if (oa <= 0) return set(x, y, 0);
    auto channel = [&](int shift) {
        const double s = (argb >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
        return uint32_t(std::lround((s * sa + d * da * (1 - sa)) / oa)) << shift;
    };
    set(x, y, (uint32_t(std::lround(oa * 255)) << 24) | channel(16) | channel(8) | channel(0));
}

void Canvas::fillShape(int x0, int y0, int x1, int y1, const std::function<bool(double, double)>& inside,
                       uint32_t argb) {
    constexpr int kSamples = 4;
    for (int y = std::max(y0, 0); y < std::min(y1, height_); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, width_); ++x) {
            int hits = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx)
                    hits += inside(x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples);
            // With 8 of 16 samples inside, the coverage is 0.5; with none, blend leaves the pixel
            // alone.
            blend(x, y, argb, double(hits) / (kSamples * kSamples));
        }
}

bool Canvas::insidePolygon(const std::vector<double>& p, double x, double y) {
    bool in = false;
    const size_t n = p.size() / 2;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const double xi = p[2 * i], yi = p[2 * i + 1], xj = p[2 * j], yj = p[2 * j + 1];
        // Counts the edges crossed to the right of the point. The half-open comparison counts a
        // shared corner once and skips level edges, so yj - yi is never zero here.
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
    }
    return in;
}

void Canvas::fillPolygon(const std::vector<double>& points, uint32_t argb, double scale, double offsetX,
                         double offsetY) {
    std::vector<double> p(points.size());
    for (size_t i = 0; i < points.size(); i += 2)
        p[i] = points[i] * scale + offsetX, p[i + 1] = points[i + 1] * scale + offsetY;
    fillShape(0, 0, width_, height_, [&](double x, double y) { return insidePolygon(p, x, y); }, argb);
}

void Canvas::fillRect(int x, int y, int w, int h, uint32_t argb) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) blend(i, j, argb);
}

void Canvas::fillDisc(double cx, double cy, double radius, uint32_t argb) {
    // The far bounds are exclusive and int() drops the fraction, hence the margins: centre 5 and
    // radius 3.5 test pixels 0 to 9.
    fillShape(int(cx - radius) - 1, int(cy - radius) - 1, int(cx + radius) + 2, int(cy + radius) + 2,
              [&](double x, double y) { return std::hypot(x - cx, y - cy) < radius; }, argb);
}
