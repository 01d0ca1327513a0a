#pragma once

#include "orb/OrbSprite.h"

// The school's pixel crowd: dances left and right on the beat, cheerful or put off.
class BackgroundGirls : public OrbSprite {
    RT_CLASS(BackgroundGirls);

public:
    BackgroundGirls(double x, double y);

    // True while the put-off mood is shown.
    bool isPissed = true;
    // True after "danceRight".
    bool danceDir = false;

    void dance();
    // Switches the mood and dances once in it.
    void swapDanceType();
};
