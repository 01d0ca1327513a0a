/*
 * Turns recorded commands into triangles and paints them into a pixel buffer on the CPU. draw()
 * works out the clip, sets up a Painter for each command's colours and a ShapeFiller for its
 * coverage, then hands over triangles whose corners are already in target pixels. Overlaps within
 * a shape are dropped through a stamp buffer kept between draws: draw() must size it for the
 * target first, and begin() must get a fresh serial before a shape's first triangle. Buffer and
 * serial are static, so draws must run one after another.
 */
#include "platform/display/GraphicsRasterizer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/display/PremultipliedPixel.h"

namespace platform {

namespace {

using PremultipliedPixel::premultiply;
using PremultipliedPixel::sampleTexture;
using PremultipliedPixel::transformed;
using PremultipliedPixel::unpremultiply;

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
        // C++ remainders keep the sign of the dividend, hence the second step: with w = 4, x = -1
        // gives -1, then 3, the last column.
        if (fill->repeat) x = ((x % w) + w) % w, y = ((y % h) + h) % h;
        else x = std::clamp(x, 0L, w - 1), y = std::clamp(y, 0L, h - 1);
        return b.data()[size_t(y) * w + x];
    }

    // Premultiplied colour at bitmap position (bx, by).
    uint32_t sample(double bx, double by) const {
        const uint32_t p = sampleTexture([this](long x, long y) { return texel(x, y); }, bx, by, smooth);
        // The colour transform works on straight colour, so the texel is unpremultiplied for it
        // and premultiplied again afterwards.
        return color ? premultiply(transformed(unpremultiply(p), *color)) : p;
    }
};

// The colour transform of a tinted quad's ARGB colour.
ColorTransform tintOf(uint32_t argb) {
    // Only multipliers are set: 0x80FF0000 keeps red, drops green and blue and scales alpha by
    // 128/255, about 0.5.
    ColorTransform t;
    t.redMultiplier = ((argb >> 16) & 0xFF) / 255.0;
    t.greenMultiplier = ((argb >> 8) & 0xFF) / 255.0;
    t.blueMultiplier = (argb & 0xFF) / 255.0;
    t.alphaMultiplier = (argb >> 24) / 255.0;
    return t;
}

// Reused between draws: the shape that last covered each target pixel.
std::vector<uint32_t>& coverage() {
    static std::vector<uint32_t> stamps;
    return stamps;
}

// A triangle's corner: target pixels, and bitmap pixels of the fill where the command gives
// texture coordinates.
struct Corner {
    double x, y, u, v;
};

// Paints the pixels of one shape (a command, or one quad of a quads command) triangle by
// triangle; each pixel at most once per shape.
class ShapeFiller {
public:
    ShapeFiller(const GraphicsRasterizer::Target& target, const Painter& painter, const Matrix& toLocal,
                BlendMode blend, int cx0, int cy0, int cx1, int cy1)
        : target_(target), painter_(painter), toLocal_(toLocal), blend_(blend), cx0_(cx0), cy0_(cy0), cx1_(cx1),
          cy1_(cy1) {}

    // Triangles drawn under one serial count as one shape, so a pixel painted by the first is
    // skipped by the rest.
    void begin(uint32_t serial) { serial_ = serial; }

    void triangle(Corner c0, Corner c1, Corner c2, bool textured) {
        Corner c[3] = {c0, c1, c2};
        double areaTwice = (c[1].x - c[0].x) * (c[2].y - c[0].y) - (c[1].y - c[0].y) * (c[2].x - c[0].x);
        // A flat triangle would make the weights below divide by zero, and a NaN or infinite
        // corner can't be converted to int for the bounding box.
        if (areaTwice == 0 || !std::isfinite(areaTwice)) return;
        // With the winding made positive, a point inside has a positive value for all three edges,
        // so a mirroring matrix needs no case of its own.
        if (areaTwice < 0) std::swap(c[1], c[2]), areaTwice = -areaTwice;
        // The box is the triangle's extent cut to the clip, with x1 and y1 exclusive.
        const int x0 = std::max(cx0_, int(std::floor(std::min({c[0].x, c[1].x, c[2].x}))));
        const int x1 = std::min(cx1_, int(std::ceil(std::max({c[0].x, c[1].x, c[2].x}))));
        const int y0 = std::max(cy0_, int(std::floor(std::min({c[0].y, c[1].y, c[2].y}))));
        const int y1 = std::min(cy1_, int(std::ceil(std::max({c[0].y, c[1].y, c[2].y}))));
        std::vector<uint32_t>& stamps = coverage();
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const double sx = x + 0.5, sy = y + 0.5;
                double w[3];
                bool inside = true;
                for (int e = 0; e < 3 && inside; ++e) {
                    // Edge from corner e+1 to e+2 against the opposite corner e; ties go to top
                    // and left edges only. The edge is evaluated from its lesser end whichever
                    // way it runs, so two triangles sharing it get exactly opposite values and a
                    // pixel centre on it is never left to neither.
                    const Corner &a = c[(e + 1) % 3], &b = c[(e + 2) % 3];
                    const double dx = b.x - a.x, dy = b.y - a.y;
                    const bool fromB = b.x < a.x || (b.x == a.x && b.y < a.y);
                    const Corner &o = fromB ? b : a, &t = fromB ? a : b;
                    const double edge = (t.x - o.x) * (sy - o.y) - (t.y - o.y) * (sx - o.x);
                    w[e] = fromB ? -edge : edge;
                    // With this winding and y pointing down, left edges run upwards (dy < 0) and
                    // top edges run to the right. A rect from x = 0.5 to 2.5 thus takes the
                    // centres 0.5 and 1.5 but not 2.5.
                    inside = w[e] > 0 || (w[e] == 0 && (dy < 0 || (dy == 0 && dx > 0)));
                }
                if (!inside) continue;
                const size_t at = size_t(y) * target_.width + x;
                if (stamps[at] == serial_) continue;
                // The stamp is set before the colour is known, so a pixel found transparent is
                // also taken for the rest of the shape.
                stamps[at] = serial_;
                uint32_t src = painter_.solid;
                if (painter_.fill->kind == Graphics::FillKind::Bitmap) {
                    if (textured) {
                        double u = 0, v = 0;
                        // Each w[k] is twice the area of the part opposite corner k, and the three
                        // add up to areaTwice. Divided by it they are weights summing to 1, which
                        // blend the corners' texture positions.
                        for (int k = 0; k < 3; ++k) u += w[k] / areaTwice * c[k].u, v += w[k] / areaTwice * c[k].v;
                        src = painter_.sample(u, v);
                    } else {
                        // Without texture coordinates the pixel centre goes back through the
                        // drawing matrix to local space, and from there into the bitmap.
                        const double lx = toLocal_.transformX(sx, sy), ly = toLocal_.transformY(sx, sy);
                        src = painter_.sample(painter_.toBitmap.transformX(lx, ly), painter_.toBitmap.transformY(lx, ly));
                    }
                    if (src == 0 && blend_ != BlendMode::ALPHA) continue;
                }
                uint32_t& d = target_.pixels[at];
                d = PremultipliedPixel::blend(src, d, blend_);
                // An opaque target must keep alpha at 255 whatever the blend mode does to it, so
                // the colour is made straight and the alpha byte filled in.
                if (!target_.transparent) d = unpremultiply(d) | 0xFF000000u;
            }
        }
    }

private:
    const GraphicsRasterizer::Target& target_;
    // Held by reference: draw() changes the painter's colour between tinted quads, and the filler
    // has to see that. Target, painter and matrix must outlive the filler.
    const Painter& painter_;
    const Matrix& toLocal_;
    BlendMode blend_;
    int cx0_, cy0_, cx1_, cy1_;
    uint32_t serial_ = 0;
};

}  // namespace

void GraphicsRasterizer::draw(const Target& target, const Graphics& graphics, const Matrix& matrix,
                              const ColorTransform* colorTransform, const Rectangle* clipRect, bool smoothing,
                              BlendMode blend) {
    Matrix toLocal = matrix;
    // A matrix without an inverse squashes the drawing to a line or a point, which covers no area.
    if (target.width == 0 || target.height == 0 || !toLocal.invert()) return;
    int cx0 = 0, cy0 = 0, cx1 = target.width, cy1 = target.height;
    if (clipRect) {
        // Rounding up after taking off 0.5 finds the first pixel whose centre is at or past the
        // edge. An edge at 10.3 gives 10 (centre 10.5), one at 10.6 gives 11. For the right and
        // bottom edges the same result is the exclusive end.
        cx0 = std::max(cx0, int(std::ceil(clipRect->x - 0.5)));
        cx1 = std::min(cx1, int(std::ceil(clipRect->right() - 0.5)));
        cy0 = std::max(cy0, int(std::ceil(clipRect->y - 0.5)));
        cy1 = std::min(cy1, int(std::ceil(clipRect->bottom() - 0.5)));
    }
    if (cx0 >= cx1 || cy0 >= cy1) return;
    // Dropping an identity transform spares each texel the trip to straight colour and back.
    if (colorTransform && colorTransform->isIdentity()) colorTransform = nullptr;

    static uint32_t serial = 0;
    std::vector<uint32_t>& stamps = coverage();
    const size_t area = size_t(target.width) * target.height;
    // The buffer only grows. A smaller target reuses it as it is, because old stamps never equal a
    // new serial. Zero marks an untouched pixel, so serials handed out start at 1.
    if (stamps.size() < area) stamps.assign(area, 0), serial = 0;
    const auto nextShape = [&] {
        // When the counter wraps to 0, stamps from long ago could match new serials, so they are
        // wiped and counting restarts at 1.
        if (++serial == 0) std::fill(stamps.begin(), stamps.end(), 0), serial = 1;
        return serial;
    };

    const auto& floats = graphics.floats();
    const auto& ints = graphics.ints();
    for (const Graphics::Command& command : graphics.commands()) {
        const Graphics::Fill& fill = graphics.fills()[command.fill];
        const bool bitmapFill = fill.kind == Graphics::FillKind::Bitmap;
        // A bitmap of zero width would leave texel() dividing by zero or clamping to an empty
        // range.
        if (fill.kind == Graphics::FillKind::Shader || (bitmapFill && (!fill.bitmap || fill.bitmap->width() == 0)))
            continue;
        // Quads take their pixels from the fill bitmap.
        if (command.kind != Graphics::CommandKind::Rect && command.kind != Graphics::CommandKind::Triangles &&
            !bitmapFill)
            continue;

        Painter painter{&fill, colorTransform, 0, {}, false};
        if (!bitmapFill) {
            painter.solid = premultiply(colorTransform ? transformed(fill.argb, *colorTransform) : fill.argb);
            // Under ALPHA a transparent source still clears what lies below.
            if (painter.solid == 0 && command.blend.value_or(blend) != BlendMode::ALPHA) continue;
        } else {
            // The fill's matrix maps bitmap to local space and sampling needs the reverse. If it
            // is absent or has no inverse, one bitmap pixel covers one local unit.
            if (!fill.hasMatrix || !(painter.toBitmap = fill.matrix).invert()) painter.toBitmap.identity();
            painter.smooth = fill.smooth || smoothing;
        }
        ShapeFiller filler(target, painter, toLocal, command.blend.value_or(blend), cx0, cy0, cx1, cy1);
        const auto at = [&matrix](double x, double y, double u = 0, double v = 0) {
            return Corner{matrix.transformX(x, y), matrix.transformY(x, y), u, v};
        };
        // The same floats mean x, y, width, height for a rect, a run of such rects for quads, and
        // x, y pairs for triangles.
        const double* v = floats.data() + command.a.offset;

        if (command.kind == Graphics::CommandKind::Rect) {
            filler.begin(nextShape());
            const double x = v[0], y = v[1], w = v[2], h = v[3];
            // Both triangles share the diagonal from (x, y) to (x + w, y + h), and the tie rule
            // gives each pixel centre on it to one of them.
            filler.triangle(at(x, y), at(x + w, y), at(x + w, y + h), false);
            filler.triangle(at(x, y), at(x + w, y + h), at(x, y + h), false);
        } else if (command.kind != Graphics::CommandKind::Triangles) {
            // Each quad shows its rect of the bitmap, placed by its transform (or at the rect);
            // a tinted quad's colour (its ints) applies before the command's colour transform.
            const bool tinted = command.kind == Graphics::CommandKind::TintedQuads;
            const int32_t* index = ints.data() + command.b.offset;
            const double* transforms = floats.data() + command.c.offset;
            const uint32_t rectCount = command.a.count / 4;
            const uint32_t quads = command.b.count && !tinted ? command.b.count : rectCount;
            ColorTransform quadColor;
            for (uint32_t q = 0; q < quads; ++q) {
                // A negative index turns into a huge unsigned value (-1 becomes 4294967295), so
                // the single range check below drops it too.
                const uint32_t r = command.b.count && !tinted ? uint32_t(index[q]) : q;
                if (r >= rectCount) continue;
                if (tinted) {
                    // Rebuilt for each quad, since concat() changes it in place and tints would
                    // otherwise pile up from quad to quad.
                    quadColor = colorTransform ? *colorTransform : ColorTransform();
                    quadColor.concat(tintOf(uint32_t(index[q])));
                    painter.color = &quadColor;
                }
                const double* rect = v + 4 * r;
                Matrix place{1, 0, 0, 1, rect[0], rect[1]};
                if (command.c.count >= 6 * (q + 1)) {
                    const double* t = transforms + 6 * q;
                    // The transform replaces the rect's position instead of adding to it.
                    place = Matrix{t[0], t[1], t[2], t[3], t[4], t[5]};
                }
                place.concat(matrix);
                const double w = rect[2], h = rect[3], u0 = rect[0], v0 = rect[1];
                const auto corner = [&](double x, double y) {
                    // Corners run from 0 to the rect's size, so adding its origin gives bitmap
                    // pixels: for a rect 32, 16, 8, 8 the corner (8, 8) samples at (40, 24).
                    return Corner{place.transformX(x, y), place.transformY(x, y), u0 + x, v0 + y};
                };
                filler.begin(nextShape());
                filler.triangle(corner(0, 0), corner(w, 0), corner(w, h), true);
                filler.triangle(corner(0, 0), corner(w, h), corner(0, h), true);
            }
        } else {
            // Texture coordinates run 0..1 across the bitmap, u, v or u, v, t per vertex.
            const int32_t* index = ints.data() + command.b.offset;
            const double* uvt = floats.data() + command.c.offset;
            const uint32_t vertexCount = command.a.count / 2;
            // With 4 vertices, 12 values mean a stride of 3 whose third value is skipped, and 8
            // mean a stride of 2. With fewer than 8 the coordinates are ignored and the fill's
            // matrix places the bitmap.
            const uint32_t uvStride = vertexCount && command.c.count >= 3 * vertexCount ? 3 : 2;
            const bool textured = bitmapFill && command.c.count > 0 && command.c.count >= 2 * vertexCount;
            const double bw = bitmapFill ? fill.bitmap->width() : 0, bh = bitmapFill ? fill.bitmap->height() : 0;
            const uint32_t triangles = (command.b.count ? command.b.count : vertexCount) / 3;
            const auto corner = [&](uint32_t i) {
                return textured ? at(v[2 * i], v[2 * i + 1], uvt[uvStride * i] * bw, uvt[uvStride * i + 1] * bh)
                                : at(v[2 * i], v[2 * i + 1]);
            };
            // One serial serves the whole command, so overlapping triangles of an outline blend
            // once.
            filler.begin(nextShape());
            for (uint32_t t = 0; t < triangles; ++t) {
                uint32_t id[3];
                bool valid = true;
                for (int k = 0; k < 3; ++k) {
                    id[k] = command.b.count ? uint32_t(index[3 * t + k]) : 3 * t + k;
                    valid = valid && id[k] < vertexCount;
                }
                // One index out of range drops its whole triangle, and the others are still drawn.
                if (valid) filler.triangle(corner(id[0]), corner(id[1]), corner(id[2]), textured);
            }
        }
    }
}

}  // namespace platform
