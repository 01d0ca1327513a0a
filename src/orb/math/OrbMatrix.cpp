#include "orb/math/OrbMatrix.h"

// The display list's matrix is a plain value type, so its fields and operations are declared
// here, ahead of the rotation helpers.
RT_REFLECT(OrbMatrix, "orb.math.OrbMatrix", rt::Object) {
    r.construct([](rt::Args a) {
        return rt::make<OrbMatrix>(a.num(0, 1), a.num(1), a.num(2), a.num(3, 1), a.num(4), a.num(5));
    });
    r.field("a", &OrbMatrix::a);
    r.field("b", &OrbMatrix::b);
    r.field("c", &OrbMatrix::c);
    r.field("d", &OrbMatrix::d);
    r.field("tx", &OrbMatrix::tx);
    r.field("ty", &OrbMatrix::ty);
    r.method("identity", &OrbMatrix::identity);
    r.method("translate", &OrbMatrix::translate);
    r.method("scale", &OrbMatrix::scale);
    r.method("rotate", &OrbMatrix::rotate);
    r.method("setTo", &OrbMatrix::setTo);
    r.method("rotateWithTrig", &OrbMatrix::rotateWithTrig);
    r.method("rotateBy180", &OrbMatrix::rotateBy180);
    r.method("rotateByPositive90", &OrbMatrix::rotateByPositive90);
    r.method("rotateByNegative90", &OrbMatrix::rotateByNegative90);
    r.method("transformX", &OrbMatrix::transformX);
    r.method("transformY", &OrbMatrix::transformY);
}
