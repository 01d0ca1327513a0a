#pragma once

#include "orb/OrbSprite.h"

// The glow's wide gradient strip: springs to full height on `bop`, then its top edge sinks at
// 1000 px a second until it is gone.
class HarborGlowGradient : public OrbSprite {
    RT_CLASS(HarborGlowGradient);

public:
    HarborGlowGradient(double x, double y);

    double originalY = 0;
    int32_t originalHeight = 400;
    double intendedAlpha = 1;

    void bop();
    void update(double elapsed) override;
};
