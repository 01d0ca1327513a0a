/*
 * Renders colour gradients through the platform's shape fill and delivers them as a bitmap, a
 * column of colours, a sprite or an overlay on an existing image. Those forms all rest on
 * createGradientBitmapData, which takes its box, alphas and ratios from createGradientMatrix. A
 * chunkSize other than 1 draws a shorter gradient and stretches it into bands. The overlays limit
 * the size to the target's, render a temporary image, put it on the target and then release it.
 */
#include "orb/util/OrbGradient.h"

#include <cmath>
#include <numbers>

#include "orb/OrbSprite.h"
#include "platform/display/Graphics.h"
#include "runtime/Convert.h"
#include "runtime/Error.h"
#include "runtime/Record.h"
#include "runtime/Numbers.h"

OrbGradient::GradientMatrix OrbGradient::createGradientMatrix(int32_t width, int32_t height, const Colors& colors,
                                                              uint32_t chunkSize, int32_t rotation) {
    GradientMatrix g;
    g.matrix = rt::make<platform::MatrixObject>();
    // The box has the reduced height, matching the rectangle that createGradientBitmapData fills:
    // height 100 with chunkSize 8 gives 12.5. The cast to unsigned restores a height that came in
    // through int32_t. Degrees become radians, so 90 is passed as pi / 2.
    g.matrix->createGradientBox(width, double(uint32_t(height)) / chunkSize, rotation * (std::numbers::pi / 180));
    // Alpha is taken from the top byte as a fraction: 0x80FF0000 gives 128 / 255, about 0.502.
    for (uint32_t color : colors) g.alpha.push_back(((color >> 24) & 0xFF) / 255.0);
    g.ratio.push_back(0);
    // Inner stops are spaced by a whole-number step, and the fixed last stop takes up the
    // rounding: five colours give a step of 63 and the ratios 0, 63, 126, 189, 255. The size test
    // also keeps the divisor from being 0 for a single colour.
    if (colors.size() > 2) {
        const int32_t spread = int32_t(255 / (colors.size() - 1));
        for (size_t i = 1; i + 1 < colors.size(); ++i) g.ratio.push_back(int32_t(i) * spread);
    }
    g.ratio.push_back(255);
    return g;
}

OrbGradient::BitmapRef OrbGradient::createGradientBitmapData(uint32_t width, uint32_t height, const Colors& colors,
                                                             uint32_t chunkSize, int32_t rotation,
                                                             bool rgbInterpolation) {
    // A zero size becomes 1, so the result has at least one pixel and createGradientArray at least
    // one entry.
    if (width == 0) width = 1;
    if (height == 0) height = 1;
    const GradientMatrix gradient = createGradientMatrix(int32_t(width), int32_t(height), colors, chunkSize, rotation);
    const double drawnHeight = double(height) / chunkSize;
    platform::Graphics shape;
    shape.beginGradientFill(colors, gradient.alpha, gradient.ratio, gradient.matrix.get(), !rgbInterpolation);
    shape.drawRect(0, 0, width, drawnHeight);

    auto result = rt::make<platform::BitmapData>(int(width), int(height), true, 0);
    // With chunkSize 1 the drawn height equals the full height, so the shape goes straight onto
    // the result.
    if (chunkSize == 1) {
        result->draw(shape);
        return result;
    }
    // Render the short gradient, then stretch each row into a band.
    platform::BitmapData rows(int(width), rt::saturate<int>(drawnHeight), true, 0);
    rows.draw(shape);
    platform::Matrix stretch;
    // Only y is scaled, so each row of the short image becomes chunkSize rows tall and the width
    // stays as it is.
    stretch.scale(1, chunkSize);
    result->draw(rows, stretch);
    // Measured from the whole rows actually rendered, since the height need not divide evenly.
    // With 12 rows, chunkSize 8 and height 100, the bands end at 96 and the last 4 rows take the
    // final colour. The empty check is needed because back() on an empty vector is undefined.
    const double bandsHeight = double(rows.height()) * chunkSize;
    result->fillRect({0, bandsHeight, double(width), height - bandsHeight}, colors.empty() ? 0 : colors.back());
    return result;
}

std::vector<uint32_t> OrbGradient::createGradientArray(uint32_t width, uint32_t height, const Colors& colors,
                                                       uint32_t chunkSize, int32_t rotation, bool rgbInterpolation) {
    const BitmapRef bitmap = createGradientBitmapData(width, height, colors, chunkSize, rotation, rgbInterpolation);
    std::vector<uint32_t> rows(size_t(bitmap->height()));
    // Only the leftmost column is read, so the array describes the whole gradient just when the
    // colours do not vary across the width.
    for (int y = 0; y < bitmap->height(); ++y) rows[size_t(y)] = bitmap->getPixel32(0, y);
    return rows;
}

rt::Ref<OrbSprite> OrbGradient::createGradientOrbSprite(uint32_t width, uint32_t height, const Colors& colors,
                                                        uint32_t chunkSize, int32_t rotation, bool rgbInterpolation) {
    const BitmapRef bitmap = createGradientBitmapData(width, height, colors, chunkSize, rotation, rgbInterpolation);
    auto sprite = rt::make<OrbSprite>();
    // The bitmap is handed to the sprite and is not disposed here, unlike the temporary one in
    // overlayGradientOnBitmapData.
    sprite->set_pixels(bitmap);
    return sprite;
}

OrbGradient::BitmapRef OrbGradient::overlayGradientOnBitmapData(const BitmapRef& dest, int32_t width, int32_t height,
                                                                const Colors& colors, int32_t x, int32_t y,
                                                                uint32_t chunkSize, int32_t rotation,
                                                                bool rgbInterpolation) {
    // Dereferencing first makes a null target raise before anything is rendered.
    platform::BitmapData& target = rt::deref(dest);
    // The limit is the target's full size and takes no account of x and y: for a target 100 wide,
    // a width of 150 and x = 20, the source is 100 wide and its last 20 columns lie beyond the
    // edge.
    if (width > target.width()) width = target.width();
    if (height > target.height()) height = target.height();
    const BitmapRef source =
        createGradientBitmapData(uint32_t(width), uint32_t(height), colors, chunkSize, rotation, rgbInterpolation);
    target.copyPixels(*source, source->rect(), {double(x), double(y)}, true);
    // The source is temporary and may be released only after its pixels have been copied.
    source->dispose();
    return dest;
}

rt::Ref<OrbSprite> OrbGradient::overlayGradientOnOrbSprite(const rt::Ref<OrbSprite>& dest, int32_t width,
                                                           int32_t height, const Colors& colors, int32_t x, int32_t y,
                                                           uint32_t chunkSize, int32_t rotation,
                                                           bool rgbInterpolation) {
    OrbSprite& target = rt::deref(dest);
    if (target.get_width() < width) width = int32_t(target.get_width());
    if (target.get_height() < height) height = int32_t(target.get_height());
    const rt::Ref<OrbSprite> source =
        createGradientOrbSprite(uint32_t(width), uint32_t(height), colors, chunkSize, rotation, rgbInterpolation);
    target.stamp(source, x, y);
    // Must follow the stamp, which still reads the temporary sprite.
    source->destroy();
    return dest;
}

RT_REFLECT(OrbGradient, "orb.util.OrbGradient", rt::Object) {
    using Colors = OrbGradient::Colors;
    // Scripts receive the native struct as a record with the fields matrix, alpha and ratio. The
    // trailing list holds the defaults of the last parameters, here chunkSize 1 and rotation 90.
    r.staticMethod("createGradientMatrix",
                   [](int32_t width, int32_t height, const Colors& colors, uint32_t chunkSize, int32_t rotation) {
                       OrbGradient::GradientMatrix g =
                           OrbGradient::createGradientMatrix(width, height, colors, chunkSize, rotation);
                       return rt::Value(rt::make<rt::Record>(std::initializer_list<std::pair<rt::Name, rt::Value>>{
                           {"matrix", rt::Value(g.matrix)},
                           {"alpha", rt::Convert<std::vector<double>>::toValue(g.alpha)},
                           {"ratio", rt::Convert<std::vector<int32_t>>::toValue(g.ratio)}}));
                   },
                   {1, 90});
    r.staticMethod("createGradientBitmapData", &OrbGradient::createGradientBitmapData, {1, 90, true});
    r.staticMethod("createGradientArray", &OrbGradient::createGradientArray, {1, 90, true});
    r.staticMethod("createGradientOrbSprite", &OrbGradient::createGradientOrbSprite, {1, 90, true});
    // The overlays have two more optional parameters, x and y, so their defaults start with 0, 0
    // ahead of chunkSize, rotation and rgbInterpolation; the list must stay in parameter order.
    r.staticMethod("overlayGradientOnBitmapData", &OrbGradient::overlayGradientOnBitmapData, {0, 0, 1, 90, true});
    r.staticMethod("overlayGradientOnOrbSprite", &OrbGradient::overlayGradientOnOrbSprite, {0, 0, 1, 90, true});
}
