/*
 * Makes the matrix, its rotations and its point transforms reachable by name; an absent argument 0
 * or 3 becomes 1, matching the constructor's defaults for a and d.
 */
#include "orb/math/OrbMatrix.h"

RT_REFLECT(OrbMatrix, "orb.math.OrbMatrix", platform::MatrixObject) {
    r.construct([](rt::Args a) {
        return rt::make<OrbMatrix>(a.num(0, 1), a.num(1), a.num(2), a.num(3, 1), a.num(4), a.num(5));
    });
    r.method("rotateWithTrig", &OrbMatrix::rotateWithTrig);
    r.method("rotateBy180", &OrbMatrix::rotateBy180);
    r.method("rotateByPositive90", &OrbMatrix::rotateByPositive90);
    r.method("rotateByNegative90", &OrbMatrix::rotateByNegative90);
    r.method("transformX", &platform::Matrix::transformX);
    r.method("transformY", &platform::Matrix::transformY);
}
