#pragma once

#include "orb/OrbSprite.h"

// A henchman dancing on the background limousine, turning left and right in turn.
class BackgroundDancer : public OrbSprite {
    RT_CLASS(BackgroundDancer);

public:
    BackgroundDancer(double x, double y);

    // Which way the dancer turned last.
    bool danceDir = false;

    void dance();
};
