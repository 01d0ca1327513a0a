#pragma once

#include <array>

#include "platform/filters/BitmapFilter.h"
#include "runtime/Array.h"

namespace platform {

// Maps every pixel's straight colour through a 4 × 5 matrix, row by row: red, green, blue and
// alpha out are each a sum of the four channels in (0..1 scaled as 0..255) times the row's first
// four numbers plus its fifth, an offset in 0..255 units.
class ColorMatrixFilter : public BitmapFilter {
    RT_CLASS(ColorMatrixFilter);

public:
    using Matrix = std::array<double, 20>;
    static constexpr Matrix identity = {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};

    explicit ColorMatrixFilter(const Matrix& matrix = identity);

    const Matrix& matrix() const { return matrix_; }
    void setMatrix(const Matrix& matrix);
    // By name: a list of up to 20 numbers; missing ones keep the identity's.
    rt::Ref<rt::Array> get_matrix() const;
    rt::Ref<rt::Array> set_matrix(const rt::Ref<rt::Array>& values);

    Shader* initShader(int pass, BitmapData* preserved) override;
    rt::Ref<BitmapFilter> clone() const override;

private:
    Matrix matrix_;
};

}  // namespace platform
