// Graphics: outlines, curves, closed shapes and gradient fills, all reduced to filled triangles.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/display/Graphics.h"
#include "runtime/Numbers.h"

namespace platform {

namespace {

// Segments for an arc of `radius` spanning `angle` radians, keeping the chord within 0.1 pixel.
int arcSegments(double radius, double angle) {
    // Written as a negated test so that a NaN radius also ends here with one segment.
    if (!(radius > 0.1)) return 1;
    // A chord spanning this step strays 0.1 from the arc at its middle. For radius 50 the step is
    // about 0.127 radians, so a full circle takes 50 segments and a quarter takes 13.
    const double step = 2 * std::acos(1 - 0.1 / radius);
    return std::clamp(rt::saturate<int>(std::ceil(std::abs(angle) / step)), 1, 256);
}

// The sRGB transfer curve and its inverse, on values from 0 to 1.
double toLinear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double toSrgb(double c) { return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055; }

// Channel `shift` of a and b mixed by t, in sRGB or in linear light.
uint32_t mixChannel(uint32_t a, uint32_t b, double t, int shift, bool linear) {
    double ca = ((a >> shift) & 0xFF) / 255.0, cb = ((b >> shift) & 0xFF) / 255.0;
    // Alpha, at shift 24, is not gamma coded, so it is mixed as it stands in both modes.
    if (linear && shift != 24) ca = toLinear(ca), cb = toLinear(cb);
    double c = ca + (cb - ca) * t;
    if (linear && shift != 24) c = toSrgb(c);
    return uint32_t(std::lround(std::clamp(c, 0.0, 1.0) * 255)) << shift;
}

}  // namespace

void Graphics::beginGradientFill(std::span<const uint32_t> colors, std::span<const double> alphas,
                                 std::span<const int32_t> ratios, const Matrix* matrix, bool linearRGB) {
    // The shortest span sets the number of stops, and surplus entries in the others are ignored.
    const size_t n = std::min({colors.size(), alphas.size(), ratios.size()});
    if (n == 0) return endFill();
    auto stop = [&](size_t i) {
        const uint32_t a = uint32_t(std::lround(std::clamp(alphas[i], 0.0, 1.0) * 255));
        return (a << 24) | (colors[i] & 0xFFFFFF);
    };
    auto ramp = rt::make<BitmapData>(256, 1, true, 0);
    ramp->lock();
    // It only moves forward, so ratios are expected in rising order. Equal ratios make a hard
    // edge: with 0, 128, 128, 255, texel 127 still mixes stops 0 and 1, and texel 128 starts at
    // stop 2.
    size_t next = 0;  // first stop at a ratio above the texel
    for (int i = 0; i < 256; ++i) {
        while (next < n && ratios[next] <= i) ++next;
        uint32_t argb;
        // Texels before the first stop or from the last one on hold that stop's colour.
        if (next == 0) argb = stop(0);
        else if (next == n) argb = stop(n - 1);
        else {
            const double from = ratios[next - 1], to = ratios[next];
            // For stops at 0 and 255, texel 51 gives t = 51 / 255 = 0.2.
            const double t = to > from ? (i - from) / (to - from) : 1;
            const uint32_t a = stop(next - 1), b = stop(next);
            argb = mixChannel(a, b, t, 24, false) | mixChannel(a, b, t, 16, linearRGB) |
                   mixChannel(a, b, t, 8, linearRGB) | mixChannel(a, b, t, 0, linearRGB);
        }
        ramp->setPixel32(i, 0, argb);
    }
    ramp->unlock();
    // Ramp texels to the gradient box's -819.2..819.2 span, then through the box.
    Matrix toLocal{1638.4 / 256, 0, 0, 1638.4, -819.2, -819.2};
    // Texel x lands at 6.4x - 819.2 before the caller's matrix: 0 at the left end, 128 at the
    // centre, 256 at the right end.
    if (matrix) toLocal.concat(*matrix);
    beginBitmapFill(ramp, &toLocal, false, false);
}

void Graphics::lineStyle(std::optional<double> thickness, uint32_t rgb, double alpha) {
    // Comes before the line state changes, so the path so far is closed under its old style.
    closePath();
    if (!thickness || std::isnan(*thickness)) return edit().line.reset();
    // beginFill() replaces the current fill, so the shape's own fill is saved here and put back
    // once the line has taken the new one.
    const std::optional<uint32_t> fill = state().fill;
    beginFill(rgb, alpha);  // the outline's colour, kept as a fill of its own
    State& s = edit();
    s.line = s.fill;
    s.fill = fill;
    // Zero and negative thicknesses draw as a line of width 1.
    s.lineWidth = *thickness > 0 ? *thickness : 1;
}

void Graphics::curveTo(double cx, double cy, double x, double y) {
    std::vector<double>& path = edit().path;
    if (path.empty()) path.insert(path.end(), {0.0, 0.0});
    // Copied out as values, because lineTo() may grow the path and move its storage.
    const double sx = path[path.size() - 2], sy = path.back();
    // The two legs over the control point are never shorter than the curve, so segments cover
    // about 4 units at most until the cap of 64. A length of 50 gives 13.
    const double length = std::hypot(cx - sx, cy - sy) + std::hypot(x - cx, y - cy);
    // A NaN or endless length still draws one to 64 segments.
    const int segments = std::clamp(rt::saturate<int>(std::ceil(length / 4)), 1, 64);
    for (int i = 1; i <= segments; ++i) {
        const double t = double(i) / segments, u = 1 - t;
        lineTo(u * u * sx + 2 * u * t * cx + t * t * x, u * u * sy + 2 * u * t * cy + t * t * y);
    }
}

// Appends to shape_ without clearing it, so successive arcs are joined by straight edges. Both
// ends are included, and a point equal to the one before it is skipped, which turns an arc of
// radius 0 into a single corner.
void Graphics::addArc(double cx, double cy, double rx, double ry, double from, double to) {
    const int segments = arcSegments(std::max(rx, ry), to - from);
    for (int i = 0; i <= segments; ++i) {
        const double angle = from + (to - from) * i / segments;
        const double x = cx + rx * std::cos(angle), y = cy + ry * std::sin(angle);
        const size_t n = shape_.size();
        if (n >= 2 && shape_[n - 2] == x && shape_[n - 1] == y) continue;
        shape_.insert(shape_.end(), {x, y});
    }
}

// Closes the pending path first, since assign() overwrites its points, then closes the new corners
// as a loop.
void Graphics::shape(std::span<const double> corners) {
    closePath();
    edit().path.assign(corners.begin(), corners.end());
    closePath(true);
}

void Graphics::drawCircle(double x, double y, double radius) { drawEllipse(x - radius, y - radius, 2 * radius, 2 * radius); }

void Graphics::drawEllipse(double x, double y, double width, double height) {
    shape_.clear();
    const double rx = width / 2, ry = height / 2;
    addArc(x + rx, y + ry, rx, ry, 0, 2 * std::numbers::pi);
    // addArc() compares neighbours only, so it doesn't catch this repeat. A single point is kept.
    if (shape_.size() > 2) shape_.resize(shape_.size() - 2);  // the last point repeats the first
    shape(shape_);
}

void Graphics::drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                             double ellipseHeight) {
    if (std::isnan(ellipseHeight)) ellipseHeight = ellipseWidth;
    // Radii stop at half the side so that opposite arcs can't cross: a 100 by 40 rect with a 60 by
    // 60 ellipse gets rx = 30 and ry = 20.
    const double rx = std::clamp(ellipseWidth / 2, 0.0, std::abs(width) / 2);
    const double ry = std::clamp(ellipseHeight / 2, 0.0, std::abs(height) / 2);
    constexpr double q = std::numbers::pi / 2;
    shape_.clear();
    // With y down, the arcs run clockwise from the top right corner, and the gaps between them
    // become the straight sides.
    addArc(x + width - rx, y + ry, rx, ry, -q, 0);
    addArc(x + width - rx, y + height - ry, rx, ry, 0, q);
    addArc(x + rx, y + height - ry, rx, ry, q, 2 * q);
    addArc(x + rx, y + ry, rx, ry, 2 * q, 3 * q);
    shape(shape_);
}

void Graphics::drawRoundRectComplex(double x, double y, double width, double height, double topLeftRadius,
                                    double topRightRadius, double bottomLeftRadius, double bottomRightRadius) {
    // These corners are circular, so one limit from the shorter side serves all four: in a 100 by
    // 40 rect a radius of 30 becomes 20.
    const double limit = std::min(std::abs(width), std::abs(height)) / 2;
    auto r = [limit](double radius) { return std::clamp(radius, 0.0, limit); };
    const double tl = r(topLeftRadius), tr = r(topRightRadius), bl = r(bottomLeftRadius), br = r(bottomRightRadius);
    constexpr double q = std::numbers::pi / 2;
    shape_.clear();
    addArc(x + width - tr, y + tr, tr, tr, -q, 0);
    addArc(x + width - br, y + height - br, br, br, 0, q);
    addArc(x + bl, y + height - bl, bl, bl, q, 2 * q);
    addArc(x + tl, y + tl, tl, tl, 2 * q, 3 * q);
    shape(shape_);
}

// A disc of triangles at a corner of the outline: round joins and caps.
void Graphics::addJoin(double x, double y, double radius) {
    // Thin lines need the floor of 8: a radius of 0.5 would get only 5 segments.
    const int segments = std::max(8, arcSegments(radius, 2 * std::numbers::pi));
    for (int i = 0; i < segments; ++i) {
        const double a0 = 2 * std::numbers::pi * i / segments, a1 = 2 * std::numbers::pi * (i + 1) / segments;
        stroke_.insert(stroke_.end(), {x, y, x + radius * std::cos(a0), y + radius * std::sin(a0),
                                       x + radius * std::cos(a1), y + radius * std::sin(a1)});
    }
}

// The outline of the open path as one triangle list, so its overlapping joins blend once.
void Graphics::strokePath(bool closed) {
    State& s = edit();
    const std::vector<double>& path = s.path;
    const size_t n = path.size() / 2;
    if (!s.line || n < 2) return;
    const double h = s.lineWidth / 2;
    stroke_.clear();
    // The closing segment wraps to point 0 through % n. Four points give 4 segments closed and 3
    // open. With two points it would only retrace the first.
    const size_t segments = closed && n > 2 ? n : n - 1;
    for (size_t i = 0; i < segments; ++i) {
        const double x0 = path[2 * i], y0 = path[2 * i + 1];
        const double x1 = path[2 * ((i + 1) % n)], y1 = path[2 * ((i + 1) % n) + 1];
        const double length = std::hypot(x1 - x0, y1 - y0);
        // Repeated points have no direction and would divide by zero. Their discs are still added
        // below.
        if (length > 0) {
            // The segment's normal, scaled to half the width. From (0, 0) to (10, 0) at width 4 it
            // is (0, 2), so the band runs from y = -2 to y = 2.
            const double nx = -(y1 - y0) / length * h, ny = (x1 - x0) / length * h;
            stroke_.insert(stroke_.end(), {x0 + nx, y0 + ny, x1 + nx, y1 + ny, x1 - nx, y1 - ny,
                                           x0 + nx, y0 + ny, x1 - nx, y1 - ny, x0 - nx, y0 - ny});
        }
    }
    // Each point gets a disc, the ends of an open path included, which rounds both joins and caps.
    for (size_t i = 0; i < n; ++i) addJoin(path[2 * i], path[2 * i + 1], h);
    const std::optional<uint32_t> fill = s.fill;
    // The line's fill stands in as the current one while the command is added, then the shape's
    // fill returns.
    s.fill = s.line;
    addCommand({CommandKind::Triangles, TriangleCulling::NONE, {}, 0, pushFloats(stroke_), {}, {}});
    s.fill = fill;
}

}  // namespace platform
