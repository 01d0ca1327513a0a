#pragma once

namespace platform {

// Per-channel colour change: channel' = channel × multiplier + offset (offsets in 0..255 units).
struct ColorTransform {
    double redMultiplier = 1, greenMultiplier = 1, blueMultiplier = 1, alphaMultiplier = 1;
    double redOffset = 0, greenOffset = 0, blueOffset = 0, alphaOffset = 0;

    // this = this applied after `inner` (the product of a parent's and a child's transforms).
    void concat(const ColorTransform& inner) {
        redOffset += inner.redOffset * redMultiplier;
        greenOffset += inner.greenOffset * greenMultiplier;
        blueOffset += inner.blueOffset * blueMultiplier;
        alphaOffset += inner.alphaOffset * alphaMultiplier;
        redMultiplier *= inner.redMultiplier;
        greenMultiplier *= inner.greenMultiplier;
        blueMultiplier *= inner.blueMultiplier;
        alphaMultiplier *= inner.alphaMultiplier;
    }
    bool isIdentity() const { return *this == ColorTransform(); }
    // True when only the alpha multiplier differs from identity.
    bool isAlphaOnly() const {
        return redMultiplier == 1 && greenMultiplier == 1 && blueMultiplier == 1 && redOffset == 0 &&
               greenOffset == 0 && blueOffset == 0 && alphaOffset == 0;
    }
    bool operator==(const ColorTransform&) const = default;
};

}  // namespace platform
