#pragma once

#include <cstdint>

#include "orb/math/OrbBasePoint.h"
#include "orb/tweens/motion/Motion.h"
#include "runtime/Array.h"

// Moves an object along a chain of quadratic Bézier curves: the points are the start, then for
// each curve its control point and its end (which starts the next curve). Each curve gets the
// share of the progress that its length has of the total. The points are pooled copies owned by
// the path and handed back in `destroy`.
class QuadPath : public Motion {
    RT_CLASS(QuadPath);

public:
    explicit QuadPath(rt::Value options = {}, rt::Ref<OrbTweenManager> manager = nullptr);

    // Back to the state of a new path with these options; its lists are emptied in place unless
    // something else holds them.
    void renew(rt::Value options, rt::Ref<OrbTweenManager> manager);
    QuadPath* addPoint(double x = 0, double y = 0);
    // The point at the index modulo the point count (null for a negative index).
    rt::Ref<OrbBasePoint> getPoint(int32_t index = 0);
    // Builds the tables and starts; with `useDuration` false the number is a speed.
    QuadPath* setMotion(double durationOrSpeed, bool useDuration = true);
    void updatePath();
    QuadPath* start() override;
    void update(double elapsed) override;
    void destroy() override;
    // Length of one curve; a control point on (within 1e-7 of) an end is nudged by 1e-7.
    double getCurveLength(const rt::Ref<OrbBasePoint>& start, const rt::Ref<OrbBasePoint>& control,
                          const rt::Ref<OrbBasePoint>& end);

    rt::Ref<rt::Array> _points;
    double _distance = 0;
    double _speed = 0;
    int32_t _index = 0;
    int32_t _numSegs = 0;
    bool _updateCurve = true;
    rt::Ref<rt::Array> _curveT;
    rt::Ref<rt::Array> _curveD;
    rt::Ref<OrbBasePoint> _a;
    rt::Ref<OrbBasePoint> _b;
    rt::Ref<OrbBasePoint> _c;
};
