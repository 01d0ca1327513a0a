#pragma once

#include <array>
#include <optional>

#include "orbanimate/effects/ColorMatrix.h"

// The adjust-colour filter's four settings (on the authoring tool's scale) as one colour matrix:
// brightness × contrast × saturation × hue.
class AdjustColor : public rt::Object {
    RT_CLASS(AdjustColor);

public:
    // The contrast delta of each whole contrast value from 0 to 100.
    static const std::array<double, 101> s_arrayOfDeltaIndex;

    rt::Ref<ColorMatrix> m_brightnessMatrix, m_contrastMatrix, m_saturationMatrix, m_hueMatrix, m_finalMatrix;
    // The settings are write-only: their setters build the matrices and keep no value, so these
    // always read 0.
    const double brightness = 0, contrast = 0, saturation = 0, hue = 0;

    double set_brightness(double value);
    double set_contrast(double value);
    double set_saturation(double value);
    // Degrees.
    double set_hue(double value);
    bool allValuesAreSet() const;
    bool calculateFinalMatrix();
    // The colour-matrix filter's 20 numbers, or none until all four settings are made.
    std::optional<std::array<double, 20>> calculateFinalFlatArray();

private:
    static ColorMatrix& made(rt::Ref<ColorMatrix>& matrix);
};
