#pragma once

#include "orbanimate/effects/OrbColorEffect.h"

// Scales the colour toward black (`brightness` -1) or white (1); 0 changes nothing.
class OrbBrightness : public OrbColorEffect {
    RT_CLASS(OrbBrightness);

public:
    explicit OrbBrightness(double brightness);

    double brightness = 0;

    double set_brightness(double value);
    void process() override;
};
