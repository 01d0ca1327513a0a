#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>

#include "orb/math/OrbBasePoint.h"
#include "runtime/Reflect.h"

class OrbObject;
class OrbSprite;
class OrbTouch;

// Angle helpers. Angles are radians unless a name or a flag says degrees; y points down the
// screen, so a positive angle turns clockwise.
class OrbAngle : public rt::Object {
    RT_CLASS(OrbAngle);

public:
    static double get_TO_DEG() { return 180 / std::numbers::pi; }
    static double get_TO_RAD() { return std::numbers::pi / 180; }
    static double asDegrees(double radians) { return (180 / std::numbers::pi) * radians; }
    static double asRadians(double degrees) { return (std::numbers::pi / 180) * degrees; }
    // The angle brought into [-180, 180] by whole turns: 180 stays 180, -180 stays -180.
    static double wrapAngle(double angle);
    static double angleFromOrigin(double x, double y, bool asDegrees = false) {
        const double r = std::atan2(y, x);
        return asDegrees ? r * (180 / std::numbers::pi) : r;
    }
    static double radiansFromOrigin(double x, double y) { return std::atan2(y, x); }
    static double degreesFromOrigin(double x, double y) { return std::atan2(y, x) * (180 / std::numbers::pi); }
    // From the sprite's origin point (x, y plus origin) to the target's origin point.
    static double angleBetween(const rt::Ref<OrbSprite>& sprite, const rt::Ref<OrbSprite>& target,
                               bool asDegrees = false);
    static double radiansBetween(const rt::Ref<OrbSprite>& sprite, const rt::Ref<OrbSprite>& target) {
        return angleBetween(sprite, target, false);
    }
    static double degreesBetween(const rt::Ref<OrbSprite>& sprite, const rt::Ref<OrbSprite>& target) {
        return angleBetween(sprite, target, true);
    }
    // From the sprite's origin point to the point; a weak point goes back to its pool.
    static double angleBetweenPoint(const rt::Ref<OrbSprite>& sprite, const rt::Ref<OrbBasePoint>& point,
                                    bool asDegrees = false);
    static double radiansBetweenPoint(const rt::Ref<OrbSprite>& sprite, const rt::Ref<OrbBasePoint>& point) {
        return angleBetweenPoint(sprite, point, false);
    }
    static double degreesBetweenPoint(const rt::Ref<OrbSprite>& sprite, const rt::Ref<OrbBasePoint>& point) {
        return angleBetweenPoint(sprite, point, true);
    }
    // From the object's screen position to the mouse's (0 without an object) or the touch's.
    static double angleBetweenMouse(const rt::Ref<OrbObject>& object, bool asDegrees = false);
    static double radiansBetweenMouse(const rt::Ref<OrbObject>& object) { return angleBetweenMouse(object, false); }
    static double degreesBetweenMouse(const rt::Ref<OrbObject>& object) { return angleBetweenMouse(object, true); }
    static double angleBetweenTouch(const rt::Ref<OrbObject>& object, const rt::Ref<OrbTouch>& touch,
                                    bool asDegrees = false);
    static double radiansBetweenTouch(const rt::Ref<OrbObject>& object, const rt::Ref<OrbTouch>& touch) {
        return angleBetweenTouch(object, touch, false);
    }
    static double degreesBetweenTouch(const rt::Ref<OrbObject>& object, const rt::Ref<OrbTouch>& touch) {
        return angleBetweenTouch(object, touch, true);
    }
    // The angle of a facing direction (OrbDirectionFlags); 0 for anything but the eight.
    static double angleFromFacing(int32_t facing, bool asDegrees = false);
    // The point at a radius and an angle in degrees, written through the point's setters into
    // `point`, or into a new pooled point when none is given.
    static rt::Ref<OrbBasePoint> getCartesianCoords(double radius, double angle, rt::Ref<OrbBasePoint> point = nullptr);
    // A point holding (radius, angle in degrees) of (x, y).
    static rt::Ref<OrbBasePoint> getPolarCoords(double x, double y, rt::Ref<OrbBasePoint> point = nullptr);
};
