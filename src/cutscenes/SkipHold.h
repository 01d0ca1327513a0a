#pragma once

#include "orb/addons/display/OrbPieDial.h"

// The skip hold of skippable cutscenes: the accept action held for the skip time skips, and a
// white ring at the lower right of the screen fills while it is held.
class SkipHold {
public:
    // The ring, empty: radius 40 and inner radius 24 in 40 frames, its black made transparent.
    static rt::Ref<OrbPieDial> makeDial();
    // The held time after a frame of `elapsed` seconds: grows while accept is held (up to
    // `timeToSkip`); after release it drains toward −0.1 by three times the frame time, stopping at 0.
    static double advance(double holdingTime, double elapsed, double timeToSkip);
    // Fills the ring to the held fraction × 1.025; it fades in over the first 2.5 % of the fill.
    static void show(OrbPieDial& dial, double holdingTime, double timeToSkip);
};
