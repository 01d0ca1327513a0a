#pragma once

#include <cstdint>

#include "orbanimate/effects/OrbColorEffect.h"

// Blends the colour toward `tint` (red, green and blue bytes) by `multiplier`, 0 to 1.
class OrbTint : public OrbColorEffect {
    RT_CLASS(OrbTint);

public:
    OrbTint(uint32_t tint, double multiplier);

    uint32_t tint = 0;
    double multiplier = 0;

    uint32_t set_tint(uint32_t value);
    double set_multiplier(double value);
    void process() override;
};
