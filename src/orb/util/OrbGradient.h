#pragma once

#include <cstdint>
#include <vector>

#include "platform/display/BitmapData.h"
#include "platform/geom/MatrixObject.h"
#include "runtime/Reflect.h"

class OrbSprite;

// Linear colour gradients from lists of 32-bit ARGB colours, rendered into bitmaps and sprites.
// The first colour sits at one end of the gradient and the last at the other; a rotation of 90
// degrees runs top to bottom, 0 left to right. A band size above 1 renders height / band size
// rows and stretches each into a flat band of that many rows. `rgbInterpolation` mixes colours
// in sRGB; false mixes them in linear light.
class OrbGradient : public rt::Object {
    RT_CLASS(OrbGradient);

public:
    using Colors = std::vector<uint32_t>;
    using BitmapRef = rt::Ref<platform::BitmapData>;

    // The parameters of a gradient fill: the box, one alpha (0..1) and one ratio (0..255) per
    // colour (the ratios 0, 255 for fewer than three colours). Scripts see a record with the
    // fields `matrix`, `alpha` and `ratio`.
    struct GradientMatrix {
        rt::Ref<platform::MatrixObject> matrix;
        std::vector<double> alpha;
        std::vector<int32_t> ratio;
    };

    static GradientMatrix createGradientMatrix(int32_t width, int32_t height, const Colors& colors,
                                               uint32_t chunkSize = 1, int32_t rotation = 90);
    // A new transparent width × height bitmap holding the gradient (sizes of 0 become 1).
    static BitmapRef createGradientBitmapData(uint32_t width, uint32_t height, const Colors& colors,
                                              uint32_t chunkSize = 1, int32_t rotation = 90,
                                              bool rgbInterpolation = true);
    // The colour of every row of the gradient bitmap, at its first column.
    static std::vector<uint32_t> createGradientArray(uint32_t width, uint32_t height, const Colors& colors,
                                                     uint32_t chunkSize = 1, int32_t rotation = 90,
                                                     bool rgbInterpolation = true);
    // A new sprite at (0, 0) showing the gradient bitmap.
    static rt::Ref<OrbSprite> createGradientOrbSprite(uint32_t width, uint32_t height, const Colors& colors,
                                                      uint32_t chunkSize = 1, int32_t rotation = 90,
                                                      bool rgbInterpolation = true);
    // Blends a gradient (no larger than the destination) over the destination at (x, y).
    static BitmapRef overlayGradientOnBitmapData(const BitmapRef& dest, int32_t width, int32_t height,
                                                 const Colors& colors, int32_t x = 0, int32_t y = 0,
                                                 uint32_t chunkSize = 1, int32_t rotation = 90,
                                                 bool rgbInterpolation = true);
    // Stamps a gradient (no larger than the sprite's size) onto the sprite at (x, y).
    static rt::Ref<OrbSprite> overlayGradientOnOrbSprite(const rt::Ref<OrbSprite>& dest, int32_t width,
                                                         int32_t height, const Colors& colors, int32_t x = 0,
                                                         int32_t y = 0, uint32_t chunkSize = 1,
                                                         int32_t rotation = 90, bool rgbInterpolation = true);
};
