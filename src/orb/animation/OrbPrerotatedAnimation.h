#pragma once

#include "orb/animation/OrbBaseAnimation.h"

// Shows, for a sprite baked into a ring of rotated copies, the copy nearest to its angle. Copy k
// is frame k of the sprite's collection and stands for the angle k × `baked` degrees.
class OrbPrerotatedAnimation : public OrbBaseAnimation {
    RT_CLASS(OrbPrerotatedAnimation);

public:
    // The name every pre-rotated animation bears.
    static const std::string PREROTATED;

    OrbPrerotatedAnimation(OrbAnimationController* parent, double baked);

    // Number of copies: 360 / baked, rounded.
    int32_t rotations;
    // Degrees between neighbouring copies.
    double baked;
    // The last angle set, in degrees, as set.
    double angle = 0;

    // Shows the copy for the angle when it is not the current one; a NaN angle raises.
    double set_angle(double value);
    // Shows the frame whatever the controller's current animation is.
    int32_t set_curIndex(int32_t index) override;
    rt::Ref<OrbBaseAnimation> clone(OrbAnimationController* newParent) override;
};
