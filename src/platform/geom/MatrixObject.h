#pragma once

#include "platform/geom/GeomConvert.h"
#include "platform/geom/Matrix.h"
#include "runtime/Reflect.h"

namespace platform {

// The script class of the affine matrix ("openfl.geom.Matrix").
class MatrixObject : public rt::Object, public Matrix {
    RT_CLASS(MatrixObject);

public:
    explicit MatrixObject(double a = 1, double b = 0, double c = 0, double d = 1, double tx = 0, double ty = 0)
        : Matrix{a, b, c, d, tx, ty} {}
    explicit MatrixObject(const Matrix& m) : Matrix(m) {}

    void setTo(double a, double b, double c, double d, double tx, double ty) {
        this->a = a, this->b = b, this->c = c, this->d = d, this->tx = tx, this->ty = ty;
    }
    // Scale, then rotation (radians), then translation, replacing the matrix.
    void createBox(double scaleX, double scaleY, double rotation = 0, double tx = 0, double ty = 0);
    // The box of a gradient fill: the gradient's span of 1638.4 scaled to width × height, turned
    // by rotation (radians) and centred on (tx + width / 2, ty + height / 2).
    void createGradientBox(double width, double height, double rotation = 0, double tx = 0, double ty = 0);
    // The script's invert: a singular matrix keeps only its negated translation; gives the matrix.
    MatrixObject* invertInPlace() {
        invert();
        return this;
    }
    rt::Ref<MatrixObject> clone() const { return rt::make<MatrixObject>(static_cast<const Matrix&>(*this)); }
};

}  // namespace platform

PLATFORM_GEOM_CONVERT(platform::Matrix, platform::MatrixObject);
