#pragma once

#include "orb/tweens/motion/Motion.h"

// Moves an object along a straight line.
class LinearMotion : public Motion {
    RT_CLASS(LinearMotion);

public:
    explicit LinearMotion(rt::Value options = {}, rt::Ref<OrbTweenManager> manager = nullptr);

    // With `useDuration` false the number is a speed in pixels per second.
    LinearMotion* setMotion(double fromX, double fromY, double toX, double toY, double durationOrSpeed,
                            bool useDuration = true);
    void update(double elapsed) override;
    // The length of the line, computed once per set-up.
    double get_distance();

    double _fromX = 0;
    double _fromY = 0;
    double _moveX = 0;
    double _moveY = 0;
    double _distance = -1;
};
