/*
 * Blends one premultiplied pixel onto another. blendPixel() picks an equation by mode and
 * perChannel() runs it on the four bytes, while modes without an equation here are composited
 * source-over.
 */
#include "platform/display/PixelBlend.h"

#include <algorithm>

#include "platform/display/PremultipliedPixel.h"

namespace platform {

namespace {

// a × b / 255, rounded, for channel values 0..255.
int mul(int a, int b) { return (a * b + 127) / 255; }

// Alpha goes through the same equation as the colours. Clamping keeps a channel from spilling into
// its neighbour: ADD of 200 and 100 stops at 255, and SUBTRACT stops at 0.
template <class Equation>
uint32_t perChannel(uint32_t src, uint32_t dst, Equation equation) {
    const int sa = int(src >> 24);
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int s = int((src >> shift) & 0xFF), d = int((dst >> shift) & 0xFF);
        out |= uint32_t(std::clamp(equation(s, d, sa), 0, 255)) << shift;
    }
    return out;
}

}  // namespace

uint32_t blendPixel(BlendMode mode, uint32_t src, uint32_t dst) {
    switch (mode) {
    case BlendMode::ADD: return perChannel(src, dst, [](int s, int d, int) { return s + d; });
    case BlendMode::DARKEN:
    case BlendMode::MULTIPLY:
        // The second term keeps the target where the source doesn't cover it. An opaque 128 over
        // 200 gives 100 + 0.
        return perChannel(src, dst, [](int s, int d, int sa) { return mul(s, d) + mul(d, 255 - sa); });
    case BlendMode::SCREEN: return perChannel(src, dst, [](int s, int d, int) { return s + mul(d, 255 - s); });
    case BlendMode::SUBTRACT: return perChannel(src, dst, [](int s, int d, int) { return d - s; });
    case BlendMode::LIGHTEN: return perChannel(src, dst, [](int s, int d, int) { return std::max(s, d); });
    // ERASE and ALPHA use only the source's alpha, in opposite ways: at alpha 0 ERASE leaves the
    // target alone and ALPHA clears it.
    case BlendMode::ERASE: return perChannel(src, dst, [](int, int d, int sa) { return mul(d, 255 - sa); });
    case BlendMode::ALPHA: return perChannel(src, dst, [](int, int d, int sa) { return mul(d, sa); });
    case BlendMode::INVERT:
        return perChannel(src, dst, [](int s, int d, int sa) { return mul(s, 255 - d) + mul(d, 255 - sa); });
    case BlendMode::DIFFERENCE:
        return perChannel(src, dst, [](int s, int d, int) { return mul(s, 255 - d) + mul(d, 255 - s); });
    default: return PremultipliedPixel::over(src, dst);
    }
}

}  // namespace platform
