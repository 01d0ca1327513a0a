/*
 * Evaluates a cubic curve separately for x and y at the base tween's progress. `setMotion` puts
 * the position on the curve's start before starting the clock.
 */
#include "orb/tweens/motion/CubicMotion.h"

#include "orb/tweens/OrbTweenManager.h"

CubicMotion::CubicMotion(rt::Value options, rt::Ref<OrbTweenManager> manager)
    : Motion(std::move(options), std::move(manager)) {}

CubicMotion* CubicMotion::setMotion(double fromX, double fromY, double aX, double aY, double bX, double bY,
                                    double toX, double toY, double duration) {
    x = _fromX = fromX;
    y = _fromY = fromY;
    _aX = aX;
    _aY = aY;
    _bX = bX;
    _bY = bY;
    _toX = toX;
    _toY = toY;
    this->duration = duration;
    start();
    return this;
}

namespace {
// The Bézier formula gathered by powers of t. At 0 it gives `from`, and at 1 the control terms
// cancel and leave `to`. With points 0, 0, 10, 10 and t = 0.5 the sum is 0 + 0 + 7.5 - 2.5 = 5.
double cubic(double t, double from, double a, double b, double to) {
    return from + 3 * t * (a - from) + 3 * t * t * (from - 2 * a + b) + t * t * t * (to - from + 3 * (a - b));
}
}  // namespace

void CubicMotion::update(double elapsed) {
    Motion::update(elapsed);
    x = cubic(scale, _fromX, _aX, _bX, _toX);
    y = cubic(scale, _fromY, _aY, _bY, _toY);
    // The end position must be in x and y before `postUpdate` runs.
    if (finished) postUpdate();
}

RT_REFLECT(CubicMotion, "orb.tweens.motion.CubicMotion", Motion) {
    r.construct([](rt::Args a) { return rt::make<CubicMotion>(a.value(0), rt::Ref(a.object<OrbTweenManager>(1))); });
    r.field("_fromX", &CubicMotion::_fromX);
    r.field("_fromY", &CubicMotion::_fromY);
    r.field("_toX", &CubicMotion::_toX);
    r.field("_toY", &CubicMotion::_toY);
    r.field("_aX", &CubicMotion::_aX);
    r.field("_aY", &CubicMotion::_aY);
    r.field("_bX", &CubicMotion::_bX);
    r.field("_bY", &CubicMotion::_bY);
    r.method("setMotion", &CubicMotion::setMotion);
    r.method("update", &CubicMotion::update);
}
