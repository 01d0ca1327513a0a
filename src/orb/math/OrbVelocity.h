#pragma once

#include <cmath>
#include <numbers>

#include "orb/math/OrbBasePoint.h"
#include "runtime/Reflect.h"

class OrbSprite;
class OrbTouch;

// Motion helpers: aiming a sprite's velocity or acceleration at another sprite or a point, the
// per-axis velocity rule of moving objects and velocity vectors from angles and facings. Speeds
// are in units per second, times in milliseconds. Sprites are aimed from and at their origin
// points (x, y plus origin); points are written x first, then y, through their setters.
class OrbVelocity : public rt::Object {
    RT_CLASS(OrbVelocity);

public:
    // Sets the source's velocity toward dest at `speed`, or, with maxTime > 0, at the truncated
    // speed that covers the truncated distance in about maxTime.
    static void moveTowardsObject(const rt::Ref<OrbSprite>& source, const rt::Ref<OrbSprite>& dest,
                                  double speed = 60, int32_t maxTime = 0);
    // Restarts the source from rest, accelerating toward dest (see accelerateFromAngle).
    static void accelerateTowardsObject(const rt::Ref<OrbSprite>& source, const rt::Ref<OrbSprite>& dest,
                                        double acceleration, double maxSpeed);
    // As moveTowardsObject and accelerateTowardsObject, aimed from the source's screen position
    // at the pointer's; with maxTime the distance runs from its origin point to the pointer.
    static void moveTowardsMouse(const rt::Ref<OrbSprite>& source, double speed = 60, int32_t maxTime = 0);
    static void moveTowardsTouch(const rt::Ref<OrbSprite>& source, const rt::Ref<OrbTouch>& touch, double speed = 60,
                                 int32_t maxTime = 0);
    static void accelerateTowardsMouse(const rt::Ref<OrbSprite>& source, double acceleration, double maxSpeed);
    static void accelerateTowardsTouch(const rt::Ref<OrbSprite>& source, const rt::Ref<OrbTouch>& touch,
                                       double acceleration, double maxSpeed);
    // As moveTowardsObject and accelerateTowardsObject; a weak target goes back to its pool.
    static void moveTowardsPoint(const rt::Ref<OrbSprite>& source, const rt::Ref<OrbBasePoint>& target,
                                 double speed = 60, int32_t maxTime = 0);
    static void accelerateTowardsPoint(const rt::Ref<OrbSprite>& source, const rt::Ref<OrbBasePoint>& target,
                                       double acceleration, double maxSpeed);
    // A pooled point (cos, sin) × speed of an angle in degrees; the caller owns it.
    static rt::Ref<OrbBasePoint> velocityFromAngle(double angle, double speed) {
        const double r = (std::numbers::pi / 180) * angle;
        return OrbBasePoint::get(std::cos(r) * speed, std::sin(r) * speed);
    }
    // A pooled point of length speed along the sprite's facing; the caller owns it.
    static rt::Ref<OrbBasePoint> velocityFromFacing(const rt::Ref<OrbSprite>& sprite, double speed);
    // One step of a velocity: acceleration, otherwise drag toward 0 (never across it), then the
    // limit `max` (0 for none).
    static double computeVelocity(double velocity, double acceleration, double drag, double max, double elapsed) {
        return limitVelocity(accelerateVelocity(velocity, acceleration, drag, elapsed), max);
    }
    // computeVelocity's two steps: acceleration or drag, then the limit, which leaves a velocity
    // of 0 as it is (so that a moving object reads its limit only when it moves).
    static double accelerateVelocity(double velocity, double acceleration, double drag, double elapsed) {
        if (acceleration != 0) {
            velocity += acceleration * elapsed;
        } else if (drag != 0) {
            const double d = drag * elapsed;
            if (velocity - d > 0) velocity -= d;
            else if (velocity + d < 0) velocity += d;
            else velocity = 0;
        }
        return velocity;
    }
    static double limitVelocity(double velocity, double max) {
        if (velocity != 0 && max != 0) {
            if (velocity > max) velocity = max;
            else if (velocity < -max) velocity = -max;
        }
        return velocity;
    }
    // Acceleration along the angle; each axis of maxVelocity limited to its (non-negative) share
    // of maxSpeed; with resetVelocity the velocity starts again from 0.
    static void accelerateFromAngle(const rt::Ref<OrbSprite>& source, double radians, double acceleration,
                                    double maxSpeed, bool resetVelocity = true);
};
