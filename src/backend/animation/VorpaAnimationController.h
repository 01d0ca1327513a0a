#pragma once

#include "orb/animation/OrbAnimationController.h"

// The frame-animation controller of notes, splashes and characters. Like the engine's, it
// scales time by the global animation time scale (which the play state ties to the play-back
// rate), unless `followGlobalSpeed` is cleared: then the sprite keeps its own `timeScale` only.
class VorpaAnimationController : public OrbAnimationController {
    RT_CLASS(VorpaAnimationController);

public:
    explicit VorpaAnimationController(OrbSprite* sprite = nullptr) : OrbAnimationController(sprite) {}

    bool followGlobalSpeed = true;

    void update(double elapsed) override;
};
