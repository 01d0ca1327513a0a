/*
 * Computes a point's length and the distance between two points, and registers the class for
 * scripts, with length as a property that has no setter.
 */
#include "platform/geom/PointObject.h"

#include <cmath>

namespace platform {

double PointObject::get_length() const { return std::sqrt(x * x + y * y); }

// From (0, 0) to (3, 4) this gives 5, in either order.
double PointObject::distance(const Point& a, const Point& b) { return std::hypot(b.x - a.x, b.y - a.y); }

RT_REFLECT(PointObject, "openfl.geom.Point", rt::Object) {
    r.construct([](rt::Args a) { return rt::make<PointObject>(a.num(0), a.num(1)); });
    r.field("x", &Point::x);
    r.field("y", &Point::y);
    r.property("length", &PointObject::get_length);
    r.method("setTo", &PointObject::setTo);
    r.method("clone", &PointObject::clone);
    r.staticMethod("distance", &PointObject::distance);
}

}  // namespace platform
