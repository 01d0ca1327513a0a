#pragma once

#include <cstdint>

#include "orb/OrbCamera.h"
#include "orb/OrbSprite.h"

// The game's camera: its follow eases toward the target by a factor of the frame's elapsed
// time, so the camera moves at the same speed whatever the frame rate, and its follow lerp is
// kept as given, without the engine camera's clamping.
class VorpaCamera : public OrbCamera {
    RT_CLASS(VorpaCamera);

public:
    explicit VorpaCamera(double x = 0, double y = 0, int32_t width = 0, int32_t height = 0, double zoom = 0)
        : OrbCamera(x, y, width, height, zoom) {}

    // Follow, scroll bounds, flash, fade, filters, rest position, then shake.
    void update(double elapsed) override;
    double set_followLerp(double value) override { return followLerp = value; }
    // One follow step: the remaining distance to the scroll target shrinks by
    // e^(-60 × followLerp × elapsed).
    void updateFollowDelta(double elapsed = 0);
};
