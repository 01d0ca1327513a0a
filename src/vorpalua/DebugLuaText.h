#pragma once

#include "orb/text/OrbText.h"

// One line of the play state's on-screen script log: white text with a black outline at the top
// left, fixed on the screen, fully shown for `disableTime` seconds less one, then fading over its
// last second; it kills itself once faded or pushed below the screen, ready to be recycled.
class DebugLuaText : public OrbText {
    RT_CLASS(DebugLuaText);

public:
    DebugLuaText();

    // Seconds left before the line is gone.
    double disableTime = 6;

    void update(double elapsed) override;
};
