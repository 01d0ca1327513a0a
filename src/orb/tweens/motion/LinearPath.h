#pragma once

#include <cstdint>

#include "orb/math/OrbBasePoint.h"
#include "orb/tweens/motion/Motion.h"
#include "runtime/Array.h"

// Moves an object through a list of points along straight segments, at an even pace over the
// whole path: each segment gets the share of the progress that its length has of the total.
// The points are pooled copies owned by the path and handed back in `destroy`.
class LinearPath : public Motion {
    RT_CLASS(LinearPath);

public:
    explicit LinearPath(rt::Value options = {}, rt::Ref<OrbTweenManager> manager = nullptr);

    LinearPath* addPoint(double x = 0, double y = 0);
    // The point at the index modulo the point count (null for a negative index).
    rt::Ref<OrbBasePoint> getPoint(int32_t index = 0);
    // Builds the fractions and starts; with `useDuration` false the number is a speed.
    LinearPath* setMotion(double durationOrSpeed, bool useDuration = true);
    void updatePath();
    LinearPath* start() override;
    void update(double elapsed) override;
    void destroy() override;

    double distance = 0;
    rt::Ref<rt::Array> points;
    rt::Ref<rt::Array> _pointD;
    rt::Ref<rt::Array> _pointT;
    double _speed = 0;
    int32_t _index = 0;
    rt::Ref<OrbBasePoint> _last;
    rt::Ref<OrbBasePoint> _prevPoint;
    rt::Ref<OrbBasePoint> _nextPoint;
};
