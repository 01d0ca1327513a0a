#pragma once

#include "orb/OrbSprite.h"

// A glowing speck of the glow: rises, keeps its look for a short random life time, then fades
// and shrinks. Its owner kills it once faded and may revive it with `start`.
class HarborGlowParticle : public OrbSprite {
    RT_CLASS(HarborGlowParticle);

public:
    explicit HarborGlowParticle(double x = 0, double y = 0, uint32_t color = 0xFFFFFFFF);

    double lifeTime = 0;
    double decay = 0;
    double originalScale = 1;

    // Draws a new life time, fade speed, size, parallax and motion.
    void start();
    void update(double elapsed) override;
};
