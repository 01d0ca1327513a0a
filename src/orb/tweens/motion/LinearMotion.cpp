/*
 * Moves a position along a straight line as start plus displacement times progress, with the
 * line's length computed on demand and cached.
 */
#include "orb/tweens/motion/LinearMotion.h"

#include <cmath>

#include "orb/tweens/OrbTweenManager.h"

LinearMotion::LinearMotion(rt::Value options, rt::Ref<OrbTweenManager> manager)
    : Motion(std::move(options), std::move(manager)) {}

LinearMotion* LinearMotion::setMotion(double fromX, double fromY, double toX, double toY, double durationOrSpeed,
                                      bool useDuration) {
    // -1 marks the cached length as stale; without this reset a reused motion would derive its
    // duration from the previous line.
    _distance = -1;
    x = _fromX = fromX;
    y = _fromY = fromY;
    _moveX = toX - fromX;
    _moveY = toY - fromY;
    // The displacement must be set by now: a move of 30 by 40 is 50 long, so speed 25 takes 2
    // seconds.
    duration = useDuration ? durationOrSpeed : get_distance() / durationOrSpeed;
    start();
    return this;
}

void LinearMotion::update(double elapsed) {
    Motion::update(elapsed);
    x = _fromX + _moveX * scale;
    y = _fromY + _moveY * scale;
    // Exact comparison works because a scale of 1 yields the same sum. The time check keeps a
    // motion of zero length from ending at once.
    if (x == _fromX + _moveX && y == _fromY + _moveY && active && _secondsSinceStart >= duration) finished = true;
    if (finished) postUpdate();
}

double LinearMotion::get_distance() {
    if (_distance >= 0) return _distance;
    return _distance = std::sqrt(_moveX * _moveX + _moveY * _moveY);
}

RT_REFLECT(LinearMotion, "orb.tweens.motion.LinearMotion", Motion) {
    r.construct([](rt::Args a) { return rt::make<LinearMotion>(a.value(0), rt::Ref(a.object<OrbTweenManager>(1))); });
    r.property("distance", &LinearMotion::get_distance);
    r.field("_fromX", &LinearMotion::_fromX);
    r.field("_fromY", &LinearMotion::_fromY);
    r.field("_moveX", &LinearMotion::_moveX);
    r.field("_moveY", &LinearMotion::_moveY);
    r.field("_distance", &LinearMotion::_distance);
    r.method("setMotion", &LinearMotion::setMotion, {true});
    r.method("update", &LinearMotion::update);
}
