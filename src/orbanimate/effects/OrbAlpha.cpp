/*
 * Stores the alpha factor, marks the effect dirty when the factor changes, and computes the first
 * transform during construction.
 */
#include "orbanimate/effects/OrbAlpha.h"

OrbAlpha::OrbAlpha(double alpha) {
    set_alpha(alpha);
    start();
}

double OrbAlpha::set_alpha(double value) {
    if (!(value == alpha)) renderDirty = true;
    return alpha = value;
}

RT_REFLECT(OrbAlpha, "orbanimate.effects.OrbAlpha", OrbColorEffect) {
    r.construct([](rt::Args a) { return rt::make<OrbAlpha>(a.num(0)); });
    r.property("alpha", &OrbAlpha::alpha, nullptr, &OrbAlpha::set_alpha);
}
