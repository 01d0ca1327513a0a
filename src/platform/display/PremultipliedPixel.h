#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/display/BlendMode.h"
#include "platform/geom/ColorTransform.h"

namespace platform {

// Conversions and compositing of 0xAARRGGBB pixels between straight and premultiplied colour.
namespace PremultipliedPixel {

inline uint32_t premultiply(uint32_t argb) {
    const uint32_t a = argb >> 24;
    if (a == 255) return argb;
    if (a == 0) return 0;
    auto ch = [&](int shift) { return ((((argb >> shift) & 0xFF) * a + 127) / 255) << shift; };
    return (a << 24) | ch(16) | ch(8) | ch(0);
}

inline uint32_t unpremultiply(uint32_t argb) {
    const uint32_t a = argb >> 24;
    if (a == 255) return argb;
    if (a == 0) return 0;
    auto ch = [&](int shift) {
        return std::min<uint32_t>(255, (((argb >> shift) & 0xFF) * 255 + a / 2) / a) << shift;
    };
    return (a << 24) | ch(16) | ch(8) | ch(0);
}

// The texel a sampling coordinate falls in: its floor, without a library call per pixel.
inline long texelIndex(double coordinate) {
    const long i = long(coordinate);
    return coordinate < double(i) ? i - 1 : i;
}

// The colour at a point of a texture, nearest or bilinear: `texel(x, y)` gives the premultiplied
// texel at whole coordinates (and decides what lies past the edges); the texel (x, y) covers
// x .. x + 1 and y .. y + 1.
template <class Texel>
uint32_t sampleTexture(const Texel& texel, double x, double y, bool smooth) {
    if (!smooth) return texel(texelIndex(x), texelIndex(y));
    const double fx = x - 0.5, fy = y - 0.5;
    const long ix = texelIndex(fx), iy = texelIndex(fy);
    const double tx = fx - ix, ty = fy - iy;
    const uint32_t p00 = texel(ix, iy), p10 = texel(ix + 1, iy), p01 = texel(ix, iy + 1), p11 = texel(ix + 1, iy + 1);
    uint32_t p = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        auto c = [shift](uint32_t q) { return double((q >> shift) & 0xFF); };
        const double top = c(p00) + (c(p10) - c(p00)) * tx, bottom = c(p01) + (c(p11) - c(p01)) * tx;
        p |= uint32_t(std::lround(top + (bottom - top) * ty)) << shift;
    }
    return p;
}

// A straight ARGB colour through a colour transform, each channel clamped to 0..255 (a NaN
// channel, from a NaN multiplier or offset, to 0).
inline uint32_t transformed(uint32_t argb, const ColorTransform& t) {
    auto ch = [argb](int shift, double multiplier, double offset) {
        const double v = ((argb >> shift) & 0xFF) * multiplier + offset;
        return uint32_t(v > 0 ? std::min(v, 255.0) : 0.0) << shift;
    };
    return ch(24, t.alphaMultiplier, t.alphaOffset) | ch(16, t.redMultiplier, t.redOffset) |
           ch(8, t.greenMultiplier, t.greenOffset) | ch(0, t.blueMultiplier, t.blueOffset);
}

// Premultiplied source over premultiplied destination.
inline uint32_t over(uint32_t src, uint32_t dst) {
    const uint32_t inv = 255 - (src >> 24);
    if (inv == 0) return src;
    auto ch = [&](int shift) {
        const uint32_t v = ((src >> shift) & 0xFF) + (((dst >> shift) & 0xFF) * inv + 127) / 255;
        return std::min<uint32_t>(v, 255) << shift;
    };
    return ch(24) | ch(16) | ch(8) | ch(0);
}

// Premultiplied source onto premultiplied destination under a blend mode, channel by channel (alpha
// included) in the same forms as the GL renderer's blending (see render/BlendState.cpp), with s and
// d a channel of source and destination and sa the source's alpha.
inline uint32_t blend(uint32_t src, uint32_t dst, BlendMode mode) {
    if (mode == BlendMode::NORMAL) return over(src, dst);
    const int sa = int(src >> 24);
    auto ch = [&](int shift) {
        const int s = int((src >> shift) & 0xFF), d = int((dst >> shift) & 0xFF);
        const auto mul = [](int x, int y) { return (x * y + 127) / 255; };
        int v;
        switch (mode) {
        case BlendMode::ADD: v = s + d; break;
        case BlendMode::DARKEN:
        case BlendMode::MULTIPLY: v = mul(s, d) + mul(d, 255 - sa); break;
        case BlendMode::SCREEN: v = s + mul(d, 255 - s); break;
        case BlendMode::SUBTRACT: v = d - s; break;
        case BlendMode::LIGHTEN: v = std::max(s, d); break;
        case BlendMode::ERASE: v = mul(d, 255 - sa); break;
        case BlendMode::ALPHA: v = mul(d, sa); break;
        case BlendMode::INVERT: v = mul(s, 255 - d) + mul(d, 255 - sa); break;
        case BlendMode::DIFFERENCE: v = mul(s, 255 - d) + mul(d, 255 - s); break;
        default: v = s + mul(d, 255 - sa); break;
        }
        return uint32_t(std::clamp(v, 0, 255)) << shift;
    };
    return ch(24) | ch(16) | ch(8) | ch(0);
}

}  // namespace PremultipliedPixel
}  // namespace platform
