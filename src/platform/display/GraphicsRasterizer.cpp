#include "platform/display/GraphicsRasterizer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/display/PixelBlend.h"
#include "platform/display/PremultipliedPixel.h"

namespace platform {

namespace {

using PremultipliedPixel::premultiply;
using PremultipliedPixel::unpremultiply;

uint32_t transformed(uint32_t argb, const ColorTransform& t) {
    auto ch = [argb](int shift, double multiplier, double offset) {
        const double v = ((argb >> shift) & 0xFF) * multiplier + offset;
        return uint32_t(std::clamp(v, 0.0, 255.0)) << shift;
    };
    return ch(24, t.alphaMultiplier, t.alphaOffset) | ch(16, t.redMultiplier, t.redOffset) |
           ch(8, t.greenMultiplier, t.greenOffset) | ch(0, t.blueMultiplier, t.blueOffset);
}

// What one command paints, pixel by pixel.
struct Painter {
    const Graphics::Fill* fill;
    const ColorTransform* color;
    uint32_t solid = 0;     // premultiplied, for solid fills
    Matrix toBitmap;        // local position to bitmap pixels, for bitmap fills
    bool smooth = false;

    uint32_t texel(long x, long y) const {
        const BitmapData& b = *fill->bitmap;
        const long w = b.width(), h = b.height();
        if (fill->repeat) x = ((x % w) + w) % w, y = ((y % h) + h) % h;
        else x = std::clamp(x, 0L, w - 1), y = std::clamp(y, 0L, h - 1);
        return b.data()[size_t(y) * w + x];
    }

    // Premultiplied colour at bitmap position (bx, by).
    uint32_t sample(double bx, double by) const {
        uint32_t p;
        if (!smooth) {
            p = texel(long(std::floor(bx)), long(std::floor(by)));
        } else {
            const double fx = bx - 0.5, fy = by - 0.5;
            const long ix = long(std::floor(fx)), iy = long(std::floor(fy));
            const double tx = fx - ix, ty = fy - iy;
            const uint32_t p00 = texel(ix, iy), p10 = texel(ix + 1, iy), p01 = texel(ix, iy + 1),
                           p11 = texel(ix + 1, iy + 1);
            p = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                auto c = [shift](uint32_t q) { return double((q >> shift) & 0xFF); };
                const double top = c(p00) + (c(p10) - c(p00)) * tx, bottom = c(p01) + (c(p11) - c(p01)) * tx;
                p |= uint32_t(std::lround(top + (bottom - top) * ty)) << shift;
            }
        }
        return color ? premultiply(transformed(unpremultiply(p), *color)) : p;
    }
};

// Reused between draws: the command that last covered each target pixel.
std::vector<uint32_t>& coverage() {
    static std::vector<uint32_t> stamps;
    return stamps;
}

}  // namespace

void GraphicsRasterizer::draw(const Target& target, const Graphics& graphics, const Matrix& matrix,
                              const ColorTransform* colorTransform, const Rectangle* clipRect, bool smoothing,
                              BlendMode blendMode) {
    Matrix toLocal = matrix;
    if (target.width == 0 || target.height == 0 || !toLocal.invert()) return;
    int cx0 = 0, cy0 = 0, cx1 = target.width, cy1 = target.height;
    if (clipRect) {
        cx0 = std::max(cx0, int(std::ceil(clipRect->x - 0.5)));
        cx1 = std::min(cx1, int(std::ceil(clipRect->right() - 0.5)));
        cy0 = std::max(cy0, int(std::ceil(clipRect->y - 0.5)));
        cy1 = std::min(cy1, int(std::ceil(clipRect->bottom() - 0.5)));
    }
    if (cx0 >= cx1 || cy0 >= cy1) return;
    if (colorTransform && colorTransform->isIdentity()) colorTransform = nullptr;

    static uint32_t serial = 0;
    std::vector<uint32_t>& stamps = coverage();
    const size_t area = size_t(target.width) * target.height;
    if (stamps.size() < area) stamps.assign(area, 0), serial = 0;

    const auto& floats = graphics.floats();
    const auto& ints = graphics.ints();
    for (const Graphics::Command& command : graphics.commands()) {
        if (command.kind == Graphics::CommandKind::Quads) continue;
        const Graphics::Fill& fill = graphics.fills()[command.fill];
        if (fill.kind == Graphics::FillKind::Shader || (fill.kind == Graphics::FillKind::Bitmap &&
                                                        (!fill.bitmap || fill.bitmap->width() == 0)))
            continue;
        if (++serial == 0) std::fill(stamps.begin(), stamps.end(), 0), serial = 1;

        const BlendMode mode = command.blend.value_or(blendMode);
        const bool skipClear = transparentSourceKeeps(mode);
        Painter painter{&fill, colorTransform, 0, {}, false};
        if (fill.kind == Graphics::FillKind::Solid) {
            painter.solid = premultiply(colorTransform ? transformed(fill.argb, *colorTransform) : fill.argb);
            if (painter.solid == 0 && skipClear) continue;
        } else {
            if (!fill.hasMatrix || !(painter.toBitmap = fill.matrix).invert()) painter.toBitmap.identity();
            painter.smooth = fill.smooth || smoothing;
        }

        // Local vertices with texture coordinates (u, v across the fill bitmap) when given.
        const double* v = floats.data() + command.a.offset;
        const int32_t* index = ints.data() + command.b.offset;
        const double* uvt = floats.data() + command.c.offset;
        const uint32_t vertexCount = command.a.count / 2;
        const uint32_t uvStride = vertexCount && command.c.count >= 3 * vertexCount ? 3 : 2;
        const bool hasUV = command.kind == Graphics::CommandKind::Triangles && command.c.count >= 2 * vertexCount &&
                           command.c.count > 0;
        double rect[8];
        uint32_t triangles;
        if (command.kind == Graphics::CommandKind::Rect) {
            const double x = v[0], y = v[1], w = v[2], h = v[3];
            const double corners[8] = {x, y, x + w, y, x + w, y + h, x, y + h};
            std::copy(corners, corners + 8, rect);
            triangles = 2;
        } else {
            triangles = (command.b.count ? command.b.count : vertexCount) / 3;
        }
        auto vertex = [&](uint32_t t, int k) -> uint32_t {
            if (command.kind == Graphics::CommandKind::Rect) return k == 0 ? 0 : (t == 0 ? uint32_t(k) : uint32_t(k + 1));
            return command.b.count ? uint32_t(index[3 * t + k]) : 3 * t + k;
        };
        const double* pts = command.kind == Graphics::CommandKind::Rect ? rect : v;

        for (uint32_t t = 0; t < triangles; ++t) {
            uint32_t id[3];
            bool valid = true;
            for (int k = 0; k < 3; ++k) {
                id[k] = vertex(t, k);
                valid = valid && (command.kind == Graphics::CommandKind::Rect || id[k] < vertexCount);
            }
            if (!valid) continue;
            double px[3], py[3];
            for (int k = 0; k < 3; ++k) {
                px[k] = matrix.transformX(pts[2 * id[k]], pts[2 * id[k] + 1]);
                py[k] = matrix.transformY(pts[2 * id[k]], pts[2 * id[k] + 1]);
            }
            double areaTwice = (px[1] - px[0]) * (py[2] - py[0]) - (py[1] - py[0]) * (px[2] - px[0]);
            if (areaTwice == 0 || !std::isfinite(areaTwice)) continue;
            if (areaTwice < 0) std::swap(px[1], px[2]), std::swap(py[1], py[2]), std::swap(id[1], id[2]), areaTwice = -areaTwice;
            const int x0 = std::max(cx0, int(std::floor(std::min({px[0], px[1], px[2]}))));
            const int x1 = std::min(cx1, int(std::ceil(std::max({px[0], px[1], px[2]}))));
            const int y0 = std::max(cy0, int(std::floor(std::min({py[0], py[1], py[2]}))));
            const int y1 = std::min(cy1, int(std::ceil(std::max({py[0], py[1], py[2]}))));
            for (int y = y0; y < y1; ++y) {
                for (int x = x0; x < x1; ++x) {
                    const double sx = x + 0.5, sy = y + 0.5;
                    double w[3];
                    bool inside = true;
                    for (int e = 0; e < 3 && inside; ++e) {
                        // Edge from vertex e+1 to e+2 against the opposite vertex e; ties go to
                        // top and left edges only. The edge is evaluated from its lesser end
                        // whichever way it runs, so two triangles sharing it get exactly opposite
                        // values and a pixel centre on it is never left to neither.
                        const int a = (e + 1) % 3, b = (e + 2) % 3;
                        const double dx = px[b] - px[a], dy = py[b] - py[a];
                        const bool fromB = px[b] < px[a] || (px[b] == px[a] && py[b] < py[a]);
                        const int o = fromB ? b : a, t = fromB ? a : b;
                        const double edge = (px[t] - px[o]) * (sy - py[o]) - (py[t] - py[o]) * (sx - px[o]);
                        w[e] = fromB ? -edge : edge;
                        inside = w[e] > 0 || (w[e] == 0 && (dy < 0 || (dy == 0 && dx > 0)));
                    }
                    if (!inside) continue;
                    const size_t at = size_t(y) * target.width + x;
                    if (stamps[at] == serial) continue;
                    stamps[at] = serial;
                    uint32_t src = painter.solid;
                    if (fill.kind == Graphics::FillKind::Bitmap) {
                        if (hasUV) {
                            double u = 0, vv = 0;
                            for (int k = 0; k < 3; ++k) {
                                u += w[k] / areaTwice * uvt[uvStride * id[k]];
                                vv += w[k] / areaTwice * uvt[uvStride * id[k] + 1];
                            }
                            src = painter.sample(u * fill.bitmap->width(), vv * fill.bitmap->height());
                        } else {
                            const double lx = toLocal.transformX(sx, sy), ly = toLocal.transformY(sx, sy);
                            src = painter.sample(painter.toBitmap.transformX(lx, ly), painter.toBitmap.transformY(lx, ly));
                        }
                        if (src == 0 && skipClear) continue;
                    }
                    uint32_t& d = target.pixels[at];
                    d = blendPixel(mode, src, d);
                    if (!target.transparent) d = unpremultiply(d) | 0xFF000000u;
                }
            }
        }
    }
}

}  // namespace platform
