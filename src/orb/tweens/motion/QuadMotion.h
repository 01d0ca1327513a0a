#pragma once

#include "orb/tweens/motion/Motion.h"

// Moves an object along a quadratic Bézier curve with one control point.
class QuadMotion : public Motion {
    RT_CLASS(QuadMotion);

public:
    explicit QuadMotion(rt::Value options = {}, rt::Ref<OrbTweenManager> manager = nullptr);

    // With `useDuration` false the number is a speed in pixels per second.
    QuadMotion* setMotion(double fromX, double fromY, double controlX, double controlY, double toX, double toY,
                          double durationOrSpeed, bool useDuration = true);
    void update(double elapsed) override;
    // The arc length from the current position through the control point to the end, computed
    // once per set-up.
    double get_distance();

    // Exact arc length of the quadratic curve from (x0, y0) through (cx, cy) to (x1, y1). Straight
    // curves, the control point midway or on a line with the ends included, are measured exactly
    // rather than left to the closed form's zero divisions.
    static double curveLength(double x0, double y0, double cx, double cy, double x1, double y1);

    double _distance = -1;
    double _fromX = 0;
    double _fromY = 0;
    double _toX = 0;
    double _toY = 0;
    double _controlX = 0;
    double _controlY = 0;
};
