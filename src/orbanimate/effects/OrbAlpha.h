/*
 * An effect that writes one multiplier into the inherited transform and leaves the other seven
 * values as they were.
 */
#pragma once

#include "orbanimate/effects/OrbColorEffect.h"

// Multiplies the alpha channel by `alpha`.
class OrbAlpha : public OrbColorEffect {
    RT_CLASS(OrbAlpha);

public:
    explicit OrbAlpha(double alpha);

    double alpha = 1;

    double set_alpha(double value);
    void process() override { transform().alphaMultiplier = alpha; }
};
