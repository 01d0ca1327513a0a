#pragma once

#include <cmath>
#include <numbers>

#include "orb/math/OrbBasePoint.h"
#include "runtime/Reflect.h"

// Motion helpers: the per-axis velocity rule of moving objects and velocity vectors from angles.
class OrbVelocity : public rt::Object {
    RT_CLASS(OrbVelocity);

public:
    // A pooled point (cos, sin) × speed of an angle in degrees; the caller owns it.
    static rt::Ref<OrbBasePoint> velocityFromAngle(double angle, double speed) {
        const double r = (std::numbers::pi / 180) * angle;
        return OrbBasePoint::get(std::cos(r) * speed, std::sin(r) * speed);
    }
    // One step of a velocity: acceleration, otherwise drag toward 0 (never across it), then the
    // limit `max` (0 for none).
    static double computeVelocity(double velocity, double acceleration, double drag, double max, double elapsed) {
        if (acceleration != 0) {
            velocity += acceleration * elapsed;
        } else if (drag != 0) {
            const double d = drag * elapsed;
            if (velocity - d > 0) velocity -= d;
            else if (velocity + d < 0) velocity += d;
            else velocity = 0;
        }
        if (velocity != 0 && max != 0) {
            if (velocity > max) velocity = max;
            else if (velocity < -max) velocity = -max;
        }
        return velocity;
    }
};
