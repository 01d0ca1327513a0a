#pragma once

#include "orb/tweens/motion/Motion.h"

// Moves an object along a cubic Bézier curve with two control points.
class CubicMotion : public Motion {
    RT_CLASS(CubicMotion);

public:
    explicit CubicMotion(rt::Value options = {}, rt::Ref<OrbTweenManager> manager = nullptr);

    CubicMotion* setMotion(double fromX, double fromY, double aX, double aY, double bX, double bY, double toX,
                           double toY, double duration);
    void update(double elapsed) override;

    double _fromX = 0;
    double _fromY = 0;
    double _toX = 0;
    double _toY = 0;
    double _aX = 0;
    double _aY = 0;
    double _bX = 0;
    double _bY = 0;
};
