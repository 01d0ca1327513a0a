/*
 * Turns four colour settings into one colour matrix. Each setter scales its value and rebuilds a
 * matrix of its own, and calculateFinalMatrix multiplies the four together once all exist. The
 * setters may run in any order and be repeated, but the final matrix changes only when it is
 * calculated again.
 */
#include "orbanimate/effects/AdjustColor.h"

#include <cmath>

const std::array<double, 101> AdjustColor::s_arrayOfDeltaIndex = {
    0,    0.01, 0.02, 0.04, 0.05, 0.06, 0.07, 0.08, 0.1,  0.11, 0.12, 0.14, 0.15, 0.16, 0.17, 0.18, 0.2,
    0.21, 0.22, 0.24, 0.25, 0.27, 0.28, 0.3,  0.32, 0.34, 0.36, 0.38, 0.4,  0.42, 0.44, 0.46, 0.48, 0.5,
    0.53, 0.56, 0.59, 0.62, 0.65, 0.68, 0.71, 0.74, 0.77, 0.8,  0.83, 0.86, 0.89, 0.92, 0.95, 0.98, 1.0,
    1.06, 1.12, 1.18, 1.24, 1.3,  1.36, 1.42, 1.48, 1.54, 1.6,  1.66, 1.72, 1.78, 1.84, 1.9,  1.96, 2.0,
    2.12, 2.25, 2.37, 2.5,  2.62, 2.75, 2.87, 3.0,  3.2,  3.4,  3.6,  3.8,  4.0,  4.3,  4.7,  4.9,  5.0,
    5.5,  6.0,  6.5,  6.8,  7.0,  7.3,  7.5,  7.8,  8.0,  8.4,  8.7,  9.0,  9.4,  9.6,  9.8,  10.0};

// Creates the matrix on first use. A setting counts as made once its matrix exists, so setting 0
// is not the same as never setting it.
ColorMatrix& AdjustColor::made(rt::Ref<ColorMatrix>& matrix) {
    if (!matrix) matrix = rt::make<ColorMatrix>();
    return *matrix;
}

double AdjustColor::set_brightness(double value) {
    made(m_brightnessMatrix).setBrightnessMatrix(2 * value);
    return value;
}

double AdjustColor::set_contrast(double value) {
    // Negative values scale linearly: -50 gives delta -0.5, hence 63.5 for the matrix, which
    // halves the channels.
    double delta = value / 100;
    if (value > 0) {
        // Fractions are cut off before the lookup, so 50.9 uses entry 50: delta 1.0, hence 254 for
        // the matrix, which doubles the channels. From 101 up the delta is 0, which leaves colours
        // unchanged.
        const double index = std::trunc(value);
        delta = index < static_cast<double>(s_arrayOfDeltaIndex.size()) ? s_arrayOfDeltaIndex[static_cast<size_t>(index)]
                                                                        : 0;
    }
    made(m_contrastMatrix).setContrastMatrix(delta * 127 + 127);
    return value;
}

double AdjustColor::set_saturation(double value) {
    // Increases count threefold: 50 becomes 150 and a factor of 2.5, while -50 gives 0.5 and -100
    // gives 0, full grey.
    const double saturation = value > 0 ? value * 3 : value;
    made(m_saturationMatrix).setSaturationMatrix(saturation / 100 + 1);
    return value;
}

double AdjustColor::set_hue(double value) {
    ColorMatrix& hue = made(m_hueMatrix);
    // Zero gets the exact identity, free of rounding from the hue tables, and also wipes an
    // earlier rotation.
    if (value != 0) hue.setHueMatrix(value * 3.141592653589793 / 180);
    else hue.loadIdentity();
    return value;
}

bool AdjustColor::allValuesAreSet() const {
    return m_brightnessMatrix && m_contrastMatrix && m_saturationMatrix && m_hueMatrix;
}

bool AdjustColor::calculateFinalMatrix() {
    if (!allValuesAreSet()) return false;
    // Starts afresh, so that repeated calls do not pile the factors up.
    made(m_finalMatrix).loadIdentity();
    // Each factor is multiplied on the right, and rows produce the output channels, so a colour
    // meets the hue matrix first and the brightness matrix last. Reordering the list changes the
    // result.
    for (const rt::Ref<ColorMatrix>& factor : {m_brightnessMatrix, m_contrastMatrix, m_saturationMatrix, m_hueMatrix})
        m_finalMatrix->multiply(factor.get());
    return true;
}

std::optional<std::array<double, 20>> AdjustColor::calculateFinalFlatArray() {
    if (!calculateFinalMatrix()) return std::nullopt;
    return m_finalMatrix->getFlatArray();
}

RT_REFLECT(AdjustColor, "orbanimate.effects.AdjustColor", rt::Object) {
    r.construct([](rt::Args) { return rt::make<AdjustColor>(); });
    r.field("m_brightnessMatrix", &AdjustColor::m_brightnessMatrix);
    r.field("m_contrastMatrix", &AdjustColor::m_contrastMatrix);
    r.field("m_saturationMatrix", &AdjustColor::m_saturationMatrix);
    r.field("m_hueMatrix", &AdjustColor::m_hueMatrix);
    r.field("m_finalMatrix", &AdjustColor::m_finalMatrix);
    r.property("brightness", &AdjustColor::brightness, nullptr, &AdjustColor::set_brightness);
    r.property("contrast", &AdjustColor::contrast, nullptr, &AdjustColor::set_contrast);
    r.property("saturation", &AdjustColor::saturation, nullptr, &AdjustColor::set_saturation);
    r.property("hue", &AdjustColor::hue, nullptr, &AdjustColor::set_hue);
    // Scripts get a new copy on each read, so they cannot alter the table.
    r.staticProperty("s_arrayOfDeltaIndex", [] {
        return std::vector<double>(AdjustColor::s_arrayOfDeltaIndex.begin(), AdjustColor::s_arrayOfDeltaIndex.end());
    });
    r.method("allValuesAreSet", &AdjustColor::allValuesAreSet);
    r.method("calculateFinalMatrix", &AdjustColor::calculateFinalMatrix);
    r.method("calculateFinalFlatArray", [](AdjustColor* a) { return flatList(a->calculateFinalFlatArray()); });
}
