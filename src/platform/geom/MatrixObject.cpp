/*
 * Builds box matrices from scale, rotation and translation, and registers the matrix class for
 * scripts. The gradient box is an ordinary box with its sizes and centre converted first.
 */
#include "platform/geom/MatrixObject.h"

#include <cmath>

namespace platform {

void MatrixObject::createBox(double scaleX, double scaleY, double rotation, double tx, double ty) {
    const double cs = std::cos(rotation), sn = std::sin(rotation);
    setTo(cs * scaleX, sn * scaleY, -sn * scaleX, cs * scaleY, tx, ty);
}

void MatrixObject::createGradientBox(double width, double height, double rotation, double tx, double ty) {
    // Width 200 at tx 10 gives scale 0.122 and centre 110, so without rotation the span covers x
    // from 10 to 210.
    createBox(width / 1638.4, height / 1638.4, rotation, tx + width / 2, ty + height / 2);
}

RT_REFLECT(MatrixObject, "openfl.geom.Matrix", rt::Object) {
    r.construct([](rt::Args a) {
        return rt::make<MatrixObject>(a.num(0, 1), a.num(1), a.num(2), a.num(3, 1), a.num(4), a.num(5));
    });
    r.field("a", &Matrix::a);
    r.field("b", &Matrix::b);
    r.field("c", &Matrix::c);
    r.field("d", &Matrix::d);
    r.field("tx", &Matrix::tx);
    r.field("ty", &Matrix::ty);
    r.method("identity", &Matrix::identity);
    r.method("translate", &Matrix::translate);
    r.method("scale", &Matrix::scale);
    r.method("rotate", &Matrix::rotate);
    // Bound to the wrapper so that scripts receive the matrix, not the bool of Matrix::invert().
    r.method("invert", &MatrixObject::invertInPlace);
    r.method("concat", &Matrix::concat);
    r.method("setTo", &MatrixObject::setTo);
    // Member pointers carry no default arguments, so those for rotation, tx and ty are repeated
    // here.
    r.method("createBox", &MatrixObject::createBox, {0.0, 0.0, 0.0});
    r.method("createGradientBox", &MatrixObject::createGradientBox, {0.0, 0.0, 0.0});
    r.method("clone", &MatrixObject::clone);
}

}  // namespace platform
