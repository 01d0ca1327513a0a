#pragma once

#include <cstdint>
#include <string>

#include "orb/OrbSprite.h"

// One week's title image of the story menu ("images/storymenu/<week>.png"). Once the week is
// chosen it flashes: `flashes_ps` times a second it shows the highlight tint `_flashColor` for
// half the period and no tint for the other half, starting on the tint.
class MenuItem : public OrbSprite {
    RT_CLASS(MenuItem);

public:
    explicit MenuItem(double x = 0, double y = 0, const std::string& weekName = "");

    // The story menu's placement target; the item itself does not use it.
    double targetY = 0;
    bool isFlashing = false;
    double _flashingElapsed = 0;
    uint32_t _flashColor = 0xFF33FFFF;
    int32_t flashes_ps = 6;

    // Starts (from the tint) or stops (untinted at once) the flashing.
    bool set_isFlashing(bool value = true);
    void update(double elapsed) override;
};
