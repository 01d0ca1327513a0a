/*
 * Evaluates one quadratic curve at the tween's scale and measures its arc length in closed form.
 * setMotion stores the three points and, when given a speed, derives the duration from that length
 * before starting. The length is cached in _distance, where a negative value means not measured
 * yet.
 */
#include "orb/tweens/motion/QuadMotion.h"

#include <cmath>

#include "orb/tweens/OrbTweenManager.h"

QuadMotion::QuadMotion(rt::Value options, rt::Ref<OrbTweenManager> manager)
    : Motion(std::move(options), std::move(manager)) {}

QuadMotion* QuadMotion::setMotion(double fromX, double fromY, double controlX, double controlY, double toX,
                                  double toY, double durationOrSpeed, bool useDuration) {
    _distance = -1;
    // The position is set before any measuring because get_distance takes x and y as the start of
    // the curve.
    x = _fromX = fromX;
    y = _fromY = fromY;
    _controlX = controlX;
    _controlY = controlY;
    _toX = toX;
    _toY = toY;
    duration = useDuration ? durationOrSpeed : get_distance() / durationOrSpeed;
    start();
    return this;
}

void QuadMotion::update(double elapsed) {
    Motion::update(elapsed);
    const double t = scale, u = 1 - t;
    // The weights of the three points add up to 1: at t = 0.5 they are 0.25, 0.5 and 0.25, so
    // (0,0), (5,10) and (10,0) give (5,5).
    x = u * u * _fromX + 2 * u * t * _controlX + t * t * _toX;
    y = u * u * _fromY + 2 * u * t * _controlY + t * t * _toY;
    // Motion::update placed the object at the previous step's position, so the last step needs
    // this second placing to reach the end.
    if (finished) postUpdate();
}

double QuadMotion::get_distance() {
    if (_distance >= 0) return _distance;
    return _distance = curveLength(x, y, _controlX, _controlY, _toX, _toY);
}

double QuadMotion::curveLength(double x0, double y0, double cx, double cy, double x1, double y1) {
    const double ax = x0 - 2 * cx + x1, ay = y0 - 2 * cy + y1;
    const double bx = 2 * cx - 2 * x0, by = 2 * cy - 2 * y0;
    // The squared speed along the curve is A*t*t + B*t + C, and the length is the integral of its
    // root from 0 to 1. For x values 0, 2 and 10 on a level line, A, B and C are 144, 96 and 16,
    // the logarithm's factor is 0, and 138240 / 13824 gives 10.
    const double A = 4 * (ax * ax + ay * ay);
    const double B = 4 * (ax * bx + ay * by);
    const double C = bx * bx + by * by;
    // No curvature: the control point lies midway and the curve is the straight line, run evenly.
    if (A == 0) return std::sqrt(C);
    const double S = 2 * std::sqrt(A + B + C);
    const double A2 = std::sqrt(A);
    const double A32 = 2 * A * A2;
    const double C2 = 2 * std::sqrt(C);
    const double BA = B / A2;
    double length = A32 * S + A2 * B * (S - C2);
    // The logarithmic term vanishes for the control point on the line through the ends, where its
    // argument can also divide by zero.
    const double logArgument = (2 * A2 + BA + S) / (BA + C2);
    if (std::isfinite(logArgument) && logArgument > 0) length += (4 * C * A - B * B) * std::log(logArgument);
    return length / (4 * A32);
}

RT_REFLECT(QuadMotion, "orb.tweens.motion.QuadMotion", Motion) {
    r.construct([](rt::Args a) { return rt::make<QuadMotion>(a.value(0), rt::Ref(a.object<OrbTweenManager>(1))); });
    r.property("distance", &QuadMotion::get_distance);
    r.field("_distance", &QuadMotion::_distance);
    r.field("_fromX", &QuadMotion::_fromX);
    r.field("_fromY", &QuadMotion::_fromY);
    r.field("_toX", &QuadMotion::_toX);
    r.field("_toY", &QuadMotion::_toY);
    r.field("_controlX", &QuadMotion::_controlX);
    r.field("_controlY", &QuadMotion::_controlY);
    r.method("setMotion", &QuadMotion::setMotion, {true});
    r.method("update", &QuadMotion::update);
}
