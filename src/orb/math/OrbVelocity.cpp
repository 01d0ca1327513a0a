#include "orb/math/OrbVelocity.h"

RT_REFLECT(OrbVelocity, "orb.math.OrbVelocity", rt::Object) {
    r.staticMethod("velocityFromAngle", &OrbVelocity::velocityFromAngle);
    r.staticMethod("computeVelocity", &OrbVelocity::computeVelocity);
}
