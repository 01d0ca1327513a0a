/*
 * Steers sprites by writing their velocity, or their acceleration and speed limit; the movement
 * itself happens elsewhere. The `moveTowards` calls take the angle to a target, and its distance
 * when a travel time is given, and hand both to `moveAlong`. The `accelerateTowards` calls pass
 * the same kind of angle to `accelerateFromAngle`. The direction is worked out once per call, so a
 * target that moves afterwards is not followed until the call is repeated.
 */
#include "orb/math/OrbVelocity.h"

#include "orb/OrbSprite.h"
#include "orb/math/OrbAngle.h"
#include "orb/math/OrbMath.h"
#include "orb/math/OrbPoint.h"
#include "orb/input/touch/OrbTouch.h"
#include "orb/util/OrbDirectionFlags.h"

namespace {
// Velocity along the angle; with maxTime > 0 the speed covers `distance` in maxTime.
void moveAlong(OrbSprite& source, double radians, double speed, int32_t maxTime, int32_t distance) {
    // maxTime is in milliseconds and replaces the given speed: a distance of 300 in 1500 gives 300
    // / 1.5 = 200 per second. The result is made whole, so 100 in 300 gives 333, not 333.3.
    if (maxTime > 0) speed = rt::toInt32(distance / (maxTime / 1000.0));
    rt::deref(source.velocity).set(std::cos(radians) * speed, std::sin(radians) * speed);
}
}  // namespace

void OrbVelocity::moveTowardsObject(const rt::Ref<OrbSprite>& source, const rt::Ref<OrbSprite>& dest, double speed,
                                    int32_t maxTime) {
    const double a = OrbAngle::angleBetween(source, dest);
    // The distance matters only when a travel time is set; otherwise 0 is passed and `moveAlong`
    // does not read it.
    moveAlong(*source, a, speed, maxTime, maxTime > 0 ? OrbMath::distanceBetween(source, dest) : 0);
}

void OrbVelocity::accelerateTowardsObject(const rt::Ref<OrbSprite>& source, const rt::Ref<OrbSprite>& dest,
                                          double acceleration, double maxSpeed) {
    accelerateFromAngle(source, OrbAngle::angleBetween(source, dest), acceleration, maxSpeed);
}

void OrbVelocity::moveTowardsMouse(const rt::Ref<OrbSprite>& source, double speed, int32_t maxTime) {
    OrbSprite& s = rt::deref(source);
    const double a = OrbAngle::angleBetweenMouse(source);
    moveAlong(s, a, speed, maxTime, maxTime > 0 ? OrbMath::distanceToMouse(source) : 0);
}

void OrbVelocity::moveTowardsTouch(const rt::Ref<OrbSprite>& source, const rt::Ref<OrbTouch>& touch, double speed,
                                   int32_t maxTime) {
    const double a = OrbAngle::angleBetweenTouch(source, touch);
    moveAlong(*source, a, speed, maxTime, maxTime > 0 ? OrbMath::distanceToTouch(source, touch) : 0);
}

void OrbVelocity::accelerateTowardsMouse(const rt::Ref<OrbSprite>& source, double acceleration, double maxSpeed) {
    accelerateFromAngle(source, OrbAngle::angleBetweenMouse(source), acceleration, maxSpeed);
}

void OrbVelocity::accelerateTowardsTouch(const rt::Ref<OrbSprite>& source, const rt::Ref<OrbTouch>& touch,
                                         double acceleration, double maxSpeed) {
    accelerateFromAngle(source, OrbAngle::angleBetweenTouch(source, touch), acceleration, maxSpeed);
}

// The angle releases a weak target; its coordinates stay readable for the distance.
void OrbVelocity::moveTowardsPoint(const rt::Ref<OrbSprite>& source, const rt::Ref<OrbBasePoint>& target,
                                   double speed, int32_t maxTime) {
    const double a = OrbAngle::angleBetweenPoint(source, target);
    moveAlong(*source, a, speed, maxTime, maxTime > 0 ? OrbMath::distanceToPoint(source, target) : 0);
    target->putWeak();
}

void OrbVelocity::accelerateTowardsPoint(const rt::Ref<OrbSprite>& source, const rt::Ref<OrbBasePoint>& target,
                                         double acceleration, double maxSpeed) {
    // The angle is already a plain number when the target is released below, so the acceleration
    // no longer depends on the point.
    accelerateFromAngle(source, OrbAngle::angleBetweenPoint(source, target), acceleration, maxSpeed);
    target->putWeak();
}

rt::Ref<OrbBasePoint> OrbVelocity::velocityFromFacing(const rt::Ref<OrbSprite>& sprite, double speed) {
    // Read before taking the point, so that a null sprite leaves the pool as it was.
    const double degrees = OrbDirectionFlags::get_degrees(rt::deref(sprite).facing);
    return OrbPoint::setPolarRadians(OrbPoint::get(), speed, (std::numbers::pi / 180) * degrees);
}

void OrbVelocity::accelerateFromAngle(const rt::Ref<OrbSprite>& source, double radians, double acceleration,
                                      double maxSpeed, bool resetVelocity) {
    OrbSprite& s = rt::deref(source);
    const double sine = std::sin(radians), cosine = std::cos(radians);
    // Drops the motion the sprite already had, so it starts from rest along the new angle; without
    // the reset the old velocity stays and the acceleration works on top of it.
    if (resetVelocity) rt::deref(s.velocity).set(0, 0);
    rt::deref(s.acceleration).set(cosine * acceleration, sine * acceleration);
    // The limits are sizes per axis, so the sign of the direction is removed. Heading left (angle
    // pi) with acceleration 100 and maxSpeed 200 gives an acceleration of about (-100, 0) and
    // limits of about (200, 0). Together the two limits form a vector of length maxSpeed.
    rt::deref(s.maxVelocity).set(std::fabs(cosine * maxSpeed), std::fabs(sine * maxSpeed));
}

RT_REFLECT(OrbVelocity, "orb.math.OrbVelocity", rt::Object) {
    // Scripts may leave out the last two arguments: speed is then 60, and a maxTime of 0 means
    // that speed is used as given.
    r.staticMethod("moveTowardsObject", &OrbVelocity::moveTowardsObject, {60.0, 0});
    r.staticMethod("accelerateTowardsObject", &OrbVelocity::accelerateTowardsObject);
    r.staticMethod("moveTowardsMouse", &OrbVelocity::moveTowardsMouse, {60.0, 0});
    r.staticMethod("moveTowardsTouch", &OrbVelocity::moveTowardsTouch, {60.0, 0});
    r.staticMethod("accelerateTowardsMouse", &OrbVelocity::accelerateTowardsMouse);
    r.staticMethod("accelerateTowardsTouch", &OrbVelocity::accelerateTowardsTouch);
    r.staticMethod("moveTowardsPoint", &OrbVelocity::moveTowardsPoint, {60.0, 0});
    r.staticMethod("accelerateTowardsPoint", &OrbVelocity::accelerateTowardsPoint);
    r.staticMethod("velocityFromAngle", &OrbVelocity::velocityFromAngle);
    r.staticMethod("velocityFromFacing", &OrbVelocity::velocityFromFacing);
    r.staticMethod("computeVelocity", &OrbVelocity::computeVelocity);
    // The default covers resetVelocity, so a script call without it starts the sprite from rest.
    r.staticMethod("accelerateFromAngle", &OrbVelocity::accelerateFromAngle, {true});
}
