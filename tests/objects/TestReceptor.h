#pragma once

// A lane receptor as notes see it: a sprite with `direction` (degrees) and `downScroll`, which
// notes read by name. Shared by the note tests and benchmarks.

#include "orb/OrbSprite.h"
#include "runtime/Reflect.h"

class TestReceptor : public OrbSprite {
    RT_CLASS(TestReceptor);

public:
    TestReceptor(double x, double y, bool downScroll) : OrbSprite(x, y), downScroll(downScroll) {}
    double direction = 90;
    bool downScroll = false;
};
