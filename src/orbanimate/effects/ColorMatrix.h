#pragma once

#include <array>
#include <optional>
#include <vector>

#include "orbanimate/effects/DynamicMatrix.h"

// The 20 numbers as a script list; none stays none.
std::optional<std::vector<double>> flatList(const std::optional<std::array<double, 20>>& flat);

// A 5×5 colour matrix (row r gives output channel r, column 4 the offset) with the brightness,
// contrast, saturation and hue-rotation patterns.
class ColorMatrix : public DynamicMatrix {
    RT_CLASS(ColorMatrix);

public:
    ColorMatrix() : DynamicMatrix(5, 5) { loadIdentity(); }

    double lumR = 0.3086;
    double lumG = 0.6094;
    double lumB = 0.082;

    void setBrightnessMatrix(double value);
    void setContrastMatrix(double value);
    void setSaturationMatrix(double saturation);
    // Radians; the hue-rotate matrix of the W3C filter effects.
    void setHueMatrix(double angle);
    // Rows 0 to 3 as the colour-matrix filter's 20 numbers; none without values.
    std::optional<std::array<double, 20>> getFlatArray() const;
};
