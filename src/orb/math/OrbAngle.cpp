/*
 * Works out angles between sprites, points, pointers and facings, and converts between polar and
 * cartesian coordinates. The functions that measure between two places differ in where the ends
 * come from: they take target minus start and hand the difference to `angleFromOrigin`, which
 * settles sign and unit. Sprites are measured from their origin points, while an object and a
 * pointer are compared by screen position. Nothing is stored between calls, but several functions
 * borrow or return pooled points, so ownership matters.
 */
#include "orb/math/OrbAngle.h"

#include "orb/OrbG.h"
#include "orb/input/mouse/OrbMouse.h"
#include "orb/input/touch/OrbTouch.h"
#include "orb/math/SpriteOrigin.h"
#include "orb/util/OrbDirectionFlags.h"

double OrbAngle::wrapAngle(double angle) {
    // The same result as stepping by 360 until the angle lies in range, computed with an exact
    // remainder so that huge angles cost nothing; infinities have no angle and give NaN.
    if (angle > 180 || angle < -180) {
        double r = std::fmod(angle, 360);
        // The remainder keeps the sign of `angle` and lies within one turn of 0, so a single
        // correction is enough: 270 becomes -90, -190 becomes 170, and 540 leaves 180, which
        // stays.
        if (r > 180) r -= 360;
        else if (r < -180) r += 360;
        // A negative multiple of 360, such as -720, leaves -0.0; it compares equal to 0 and is
        // returned as plain 0.
        return r == 0 ? 0 : r;
    }
    // NaN also ends up here, since it fails both comparisons.
    return angle;
}

double OrbAngle::angleBetween(const rt::Ref<OrbSprite>& sprite, const rt::Ref<OrbSprite>& target, bool asDegrees) {
    const SpriteOrigin from(sprite), to(target);
    // With y pointing down, a target 10 below gives (0, 10) and 90 degrees; one 10 to the left
    // gives (-10, 0) and 180.
    return angleFromOrigin(to.x - from.x, to.y - from.y, asDegrees);
}

double OrbAngle::angleBetweenPoint(const rt::Ref<OrbSprite>& sprite, const rt::Ref<OrbBasePoint>& point,
                                   bool asDegrees) {
    const SpriteOrigin from(sprite);
    // Both differences are taken before `putWeak`, because a point back in the pool may be reused
    // and overwritten.
    const double dx = rt::deref(point).x - from.x, dy = point->y - from.y;
    point->putWeak();
    return angleFromOrigin(dx, dy, asDegrees);
}

namespace {
// From the object's screen position (a pooled point, given back before the angle) to the
// pointer's screen position.
double towardsPointer(OrbObject& object, const OrbPointer* pointer, bool asDegrees) {
    const rt::Ref<OrbBasePoint> from = object.getScreenPosition();
    const double dx = rt::deref(pointer).screenX - from->x, dy = pointer->screenY - from->y;
    from->put();
    return OrbAngle::angleFromOrigin(dx, dy, asDegrees);
}
}  // namespace

double OrbAngle::angleBetweenMouse(const rt::Ref<OrbObject>& object, bool asDegrees) {
    // The 0 for a missing object is also the angle of a pointer directly to the right, so the
    // result alone does not tell them apart.
    return object ? towardsPointer(*object, OrbG::mouse.get(), asDegrees) : 0;
}

double OrbAngle::angleBetweenTouch(const rt::Ref<OrbObject>& object, const rt::Ref<OrbTouch>& touch, bool asDegrees) {
    // There is no fallback to 0 here: both the object and the touch have to exist.
    return towardsPointer(rt::deref(object), touch.get(), asDegrees);
}

double OrbAngle::angleFromFacing(int32_t facing, bool asDegrees) {
    // The lookup yields degrees, so here it is the radian result that needs converting.
    const double degrees = OrbDirectionFlags::get_degrees(facing);
    return asDegrees ? degrees : degrees * (std::numbers::pi / 180);
}

rt::Ref<OrbBasePoint> OrbAngle::getCartesianCoords(double radius, double angle, rt::Ref<OrbBasePoint> point) {
    // A point taken from the pool here passes to the caller, who gives it back when done.
    if (!point) point = OrbBasePoint::get();
    // The angle is in degrees: radius 10 at 90 gives about (0, 10), straight below the origin.
    point->set_x(std::cos(angle * (std::numbers::pi / 180)) * radius);
    point->set_y(std::sin(angle * (std::numbers::pi / 180)) * radius);
    return point;
}

rt::Ref<OrbBasePoint> OrbAngle::getPolarCoords(double x, double y, rt::Ref<OrbBasePoint> point) {
    if (!point) point = OrbBasePoint::get();
    // x receives the radius and y the angle: (3, 4) becomes 5 and about 53.13. The inputs are
    // copies, so a point can be converted into itself.
    point->set_x(std::sqrt(x * x + y * y));
    point->set_y(std::atan2(y, x) * (180 / std::numbers::pi));
    return point;
}

RT_REFLECT(OrbAngle, "orb.math.OrbAngle", rt::Object) {
    r.staticProperty("TO_DEG", &OrbAngle::get_TO_DEG);
    r.staticProperty("TO_RAD", &OrbAngle::get_TO_RAD);
    r.staticMethod("asDegrees", &OrbAngle::asDegrees);
    r.staticMethod("asRadians", &OrbAngle::asRadians);
    r.staticMethod("wrapAngle", &OrbAngle::wrapAngle);
    // The trailing `false` repeats the header's default for `asDegrees`, so the two have to change
    // together.
    r.staticMethod("angleFromOrigin", &OrbAngle::angleFromOrigin, {false});
    r.staticMethod("radiansFromOrigin", &OrbAngle::radiansFromOrigin);
    r.staticMethod("degreesFromOrigin", &OrbAngle::degreesFromOrigin);
    r.staticMethod("angleBetween", &OrbAngle::angleBetween, {false});
    r.staticMethod("radiansBetween", &OrbAngle::radiansBetween);
    r.staticMethod("degreesBetween", &OrbAngle::degreesBetween);
    r.staticMethod("angleBetweenPoint", &OrbAngle::angleBetweenPoint, {false});
    r.staticMethod("radiansBetweenPoint", &OrbAngle::radiansBetweenPoint);
    r.staticMethod("degreesBetweenPoint", &OrbAngle::degreesBetweenPoint);
    r.staticMethod("angleBetweenMouse", &OrbAngle::angleBetweenMouse, {false});
    r.staticMethod("radiansBetweenMouse", &OrbAngle::radiansBetweenMouse);
    r.staticMethod("degreesBetweenMouse", &OrbAngle::degreesBetweenMouse);
    r.staticMethod("angleBetweenTouch", &OrbAngle::angleBetweenTouch, {false});
    r.staticMethod("radiansBetweenTouch", &OrbAngle::radiansBetweenTouch);
    r.staticMethod("degreesBetweenTouch", &OrbAngle::degreesBetweenTouch);
    r.staticMethod("angleFromFacing", &OrbAngle::angleFromFacing, {false});
    r.staticMethod("getCartesianCoords", &OrbAngle::getCartesianCoords);
    r.staticMethod("getPolarCoords", &OrbAngle::getPolarCoords);
}
