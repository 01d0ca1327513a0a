/*
 * Fills a 5×5 matrix with colour-adjustment patterns and flattens it for a filter. The brightness,
 * contrast and saturation setters overwrite just their own cells and leave the rest, so they build
 * on what the matrix held; the hue setter resets it first.
 */
#include "orbanimate/effects/ColorMatrix.h"

#include <cmath>

void ColorMatrix::setBrightnessMatrix(double value) {
    for (int32_t row = 0; row < 3; ++row) setValue(row, 4, value);
}

void ColorMatrix::setContrastMatrix(double value) {
    // A value of 127 is neutral. 254 gives scale 2 and offset -63.5, which keeps a channel at 63.5
    // where it was and pushes others away from it.
    const double scale = value / 127;
    for (int32_t i = 0; i < 3; ++i) setValue(i, i, scale);
    setBrightnessMatrix((127 - value) * 0.5);
}

void ColorMatrix::setSaturationMatrix(double saturation) {
    // At saturation 1 this is 0 and the cells form the identity; at 0 all three rows equal the
    // weights, giving grey. The default weights add up to 1, so greys keep their level.
    const double rest = 1 - saturation;
    const double weights[3] = {lumR, lumG, lumB};
    for (int32_t col = 0; col < 3; ++col)
        for (int32_t row = 0; row < 3; ++row)
            setValue(row, col, rest * weights[col] + (row == col ? saturation : 0));
}

void ColorMatrix::setHueMatrix(double angle) {
    loadIdentity();
    static constexpr double luminance[3][3] = {{0.213, 0.715, 0.072}, {0.213, 0.715, 0.072}, {0.213, 0.715, 0.072}};
    static constexpr double cosine[3][3] = {
        {0.787, -0.715, -0.072}, {-0.213, 1 - 0.715, -0.072}, {-0.213, -0.715, 0.928}};
    static constexpr double sine[3][3] = {
        {-0.213, -0.715, 0.928}, {0.14300000000000002, 0.140, -0.283}, {-0.787, 0.715, 0.072}};
    const double c = std::cos(angle), s = std::sin(angle);
    // At angle 0 the first two tables add up to the identity, as in 0.213 + 0.787 = 1. The cosine
    // and sine rows each sum to 0, so greys survive any rotation.
    for (int32_t i = 0; i < 3; ++i)
        for (int32_t j = 0; j < 3; ++j) setValue(i, j, luminance[i][j] + cosine[i][j] * c + sine[i][j] * s);
}

std::optional<std::array<double, 20>> ColorMatrix::getFlatArray() const {
    if (!m_matrix) return std::nullopt;
    std::array<double, 20> flat{};
    // The fifth row is left out. Row 1, column 4, the green offset, lands at index 9.
    for (int32_t row = 0; row < 4; ++row)
        for (int32_t col = 0; col < 5; ++col) flat[static_cast<size_t>(row * 5 + col)] = getValue(row, col);
    return flat;
}

std::optional<std::vector<double>> flatList(const std::optional<std::array<double, 20>>& flat) {
    if (!flat) return std::nullopt;
    return std::vector<double>(flat->begin(), flat->end());
}

RT_REFLECT(ColorMatrix, "orbanimate.effects.ColorMatrix", DynamicMatrix) {
    r.construct([](rt::Args) { return rt::make<ColorMatrix>(); });
    r.field("lumR", &ColorMatrix::lumR);
    r.field("lumG", &ColorMatrix::lumG);
    r.field("lumB", &ColorMatrix::lumB);
    r.method("setBrightnessMatrix", &ColorMatrix::setBrightnessMatrix);
    r.method("setContrastMatrix", &ColorMatrix::setContrastMatrix);
    r.method("setSaturationMatrix", &ColorMatrix::setSaturationMatrix);
    r.method("setHueMatrix", &ColorMatrix::setHueMatrix);
    r.method("getFlatArray", [](ColorMatrix* m) { return flatList(m->getFlatArray()); });
}
