/*
 * Drives a position around a full circle from the base tween's progress. `setMotion` fixes the
 * start angle and a signed sweep, `update` derives the current angle from them, and `placeAtAngle`
 * turns that into x and y. The angle must be set before each placement.
 */
#include "orb/tweens/motion/CircularMotion.h"

#include <cmath>

#include "orb/tweens/OrbTweenManager.h"

namespace {
constexpr double kPi = 3.141592653589793;
}

CircularMotion::CircularMotion(rt::Value options, rt::Ref<OrbTweenManager> manager)
    : Motion(std::move(options), std::move(manager)) {}

CircularMotion* CircularMotion::setMotion(double centerX, double centerY, double radius, double angle,
                                          bool clockwise, double durationOrSpeed, bool useDuration) {
    _centerX = centerX;
    _centerY = centerY;
    _radius = radius;
    // The negative divisor converts to radians and flips the direction: 90 becomes -pi/2, whose
    // sine is -1, so y is the centre minus the radius.
    this->angle = _angleStart = angle * kPi / -180;
    // This is a sweep added to the start angle, not an end angle.
    _angleFinish = clockwise ? kPi * 2 : -kPi * 2;
    // A speed becomes a time through the circumference: radius 50 at speed 100 takes about 3.14
    // seconds.
    duration = useDuration ? durationOrSpeed : kPi * 2 * radius / durationOrSpeed;
    // The first step places the object at the motion's position before computing the next one:
    // starting that position on the circle keeps the object from jumping through the origin.
    placeAtAngle();
    start();
    return this;
}

void CircularMotion::update(double elapsed) {
    Motion::update(elapsed);
    angle = _angleStart + _angleFinish * scale;
    placeAtAngle();
    // `postUpdate` follows the placement so that it runs with the final x and y in place.
    if (finished) postUpdate();
}

void CircularMotion::placeAtAngle() {
    x = _centerX + std::cos(angle) * _radius;
    y = _centerY + std::sin(angle) * _radius;
}

double CircularMotion::get_circumference() const { return kPi * 2 * _radius; }

RT_REFLECT(CircularMotion, "orb.tweens.motion.CircularMotion", Motion) {
    r.construct([](rt::Args a) { return rt::make<CircularMotion>(a.value(0), rt::Ref(a.object<OrbTweenManager>(1))); });
    r.field("angle", &CircularMotion::angle);
    r.property("circumference", &CircularMotion::get_circumference);
    r.field("_centerX", &CircularMotion::_centerX);
    r.field("_centerY", &CircularMotion::_centerY);
    r.field("_radius", &CircularMotion::_radius);
    r.field("_angleStart", &CircularMotion::_angleStart);
    r.field("_angleFinish", &CircularMotion::_angleFinish);
    r.method("setMotion", &CircularMotion::setMotion, {true});
    r.method("update", &CircularMotion::update);
}
