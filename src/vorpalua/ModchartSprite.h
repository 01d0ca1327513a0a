#pragma once

#include <cstdint>
#include <string>

#include "orb/OrbSprite.h"
#include "orb/math/OrbBasePoint.h"
#include "runtime/Maps.h"

// The sprite scripts and stage files make: a plain sprite with a drawing offset per animation
// name, applied when its own playAnim plays that animation.
class ModchartSprite : public OrbSprite {
    RT_CLASS(ModchartSprite);

public:
    // Smoothed as the antialiasing setting is at creation.
    explicit ModchartSprite(double x = 0, double y = 0);

    // Animation name to [x, y].
    rt::Ref<rt::StringMap> animOffsets;

    void addOffset(const std::string& name, double x = 0, double y = 0);
    // Plays through the animation controller, then moves `offset` to the name's entry if any.
    void playAnim(const std::string& name, bool force = false, bool reverse = false, int32_t frame = 0);

    // The offset table of the script sprites: [x, y] stored under a name, and moved into a
    // sprite's offset when the name has an entry (a missing element counting as 0).
    static void storeOffset(rt::StringMap& offsets, const std::string& name, double x, double y);
    static void applyOffset(const rt::StringMap& offsets, const std::string& name, OrbBasePoint& offset);
};
