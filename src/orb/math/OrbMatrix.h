#pragma once

#include "platform/geom/MatrixObject.h"
#include "runtime/Reflect.h"
#include "runtime/ValuePool.h"

// The display list's affine matrix with rotations that need no trigonometry, for the hot draw
// paths: every sprite turns its draw matrix with these once per camera per frame. Each rotation
// appends to the existing transform (applied after it) and returns the matrix for chaining.
// Every sprite holds one: its memory comes from the runtime's block pool.
class OrbMatrix : public platform::MatrixObject, public rt::PoolAllocated {
    RT_CLASS(OrbMatrix);

public:
    explicit OrbMatrix(double a = 1, double b = 0, double c = 0, double d = 1, double tx = 0, double ty = 0)
        : platform::MatrixObject(a, b, c, d, tx, ty) {}

    // Appends a rotation given by its cosine and sine (not checked to be a unit pair).
    OrbMatrix* rotateWithTrig(double cos, double sin) {
        appendRotation(*this, cos, sin);
        return this;
    }
    // rotateWithTrig on any matrix.
    static void appendRotation(platform::Matrix& m, double cos, double sin) {
        const double a1 = m.a * cos - m.b * sin;
        m.b = m.a * sin + m.b * cos;
        m.a = a1;
        const double c1 = m.c * cos - m.d * sin;
        m.d = m.c * sin + m.d * cos;
        m.c = c1;
        const double tx1 = m.tx * cos - m.ty * sin;
        m.ty = m.tx * sin + m.ty * cos;
        m.tx = tx1;
    }
    OrbMatrix* rotateBy180() {
        setTo(-a, -b, -c, -d, -tx, -ty);
        return this;
    }
    // A quarter turn clockwise on screen (y grows downward).
    OrbMatrix* rotateByPositive90() {
        setTo(-b, a, -d, c, -ty, tx);
        return this;
    }
    OrbMatrix* rotateByNegative90() {
        setTo(b, -a, d, -c, ty, -tx);
        return this;
    }
};
