#pragma once

namespace platform {

// 2D affine transform: a point (x, y) maps to (a·x + c·y + tx, b·x + d·y + ty).
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    void identity() { *this = Matrix(); }
    // this = this followed by m (apply this first, then m).
    void concat(const Matrix& m) {
        const double na = a * m.a + b * m.c, nb = a * m.b + b * m.d;
        const double nc = c * m.a + d * m.c, nd = c * m.b + d * m.d;
        const double ntx = tx * m.a + ty * m.c + m.tx, nty = tx * m.b + ty * m.d + m.ty;
        a = na, b = nb, c = nc, d = nd, tx = ntx, ty = nty;
    }
    void translate(double dx, double dy) { tx += dx, ty += dy; }
    void scale(double sx, double sy) { a *= sx, b *= sy, c *= sx, d *= sy, tx *= sx, ty *= sy; }
    void rotate(double radians);
    bool invert();
    double transformX(double x, double y) const { return a * x + c * y + tx; }
    double transformY(double x, double y) const { return b * x + d * y + ty; }
    bool operator==(const Matrix&) const = default;
};

}  // namespace platform
