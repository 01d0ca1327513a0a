#pragma once

#include <cstdint>
#include <string>

#include "orbanimate/VorpaOrbAnimate.h"
#include "runtime/Maps.h"

// The texture-atlas sprite scripts make: an atlas sprite with a drawing offset per animation
// name, applied when its own playAnim plays that animation.
class ModchartAnimateSprite : public VorpaOrbAnimate {
    RT_CLASS(ModchartAnimateSprite);

public:
    // No atlas yet; smoothed as the antialiasing setting is at creation.
    explicit ModchartAnimateSprite(double x = 0, double y = 0);

    // Animation name to [x, y].
    rt::Ref<rt::StringMap> animOffsets;

    void addOffset(const std::string& name, double x = 0, double y = 0);
    // Plays through the atlas controller (an animation or a symbol of the atlas), then moves
    // `offset` to the name's entry if any.
    void playAnim(const std::string& name, bool forced = false, bool reverse = false, int32_t startFrame = 0);
};
