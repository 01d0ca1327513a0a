/*
 * Holds the matrix operations that need trigonometry or a division.
 */
#include "platform/geom/Matrix.h"

#include <cmath>

namespace platform {

void Matrix::rotate(double radians) {
    const double cs = std::cos(radians), sn = std::sin(radians);
    concat(Matrix{cs, sn, -sn, cs, 0, 0});
}

bool Matrix::invert() {
    const double det = a * d - b * c;
    if (det == 0) {
        a = b = c = d = 0;
        tx = -tx, ty = -ty;
        return false;
    }
    const double na = d / det, nb = -b / det, nc = -c / det, nd = a / det;
    // Uses the inverted coefficients with the old translation: scale 2 with tx 10 inverts to scale
    // 0.5 with tx -5.
    const double ntx = -(na * tx + nc * ty), nty = -(nb * tx + nd * ty);
    a = na, b = nb, c = nc, d = nd, tx = ntx, ty = nty;
    return true;
}

}  // namespace platform
