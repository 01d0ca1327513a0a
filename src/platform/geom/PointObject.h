/*
 * Wraps the plain point struct in a script object and declares how the two convert into each
 * other.
 */
#pragma once

#include "platform/geom/GeomConvert.h"
#include "platform/geom/Rectangle.h"
#include "runtime/Reflect.h"

namespace platform {

// The script class of the display list's point ("openfl.geom.Point").
class PointObject : public rt::Object, public Point {
    RT_CLASS(PointObject);

public:
    explicit PointObject(double x = 0, double y = 0) : Point{x, y} {}
    explicit PointObject(const Point& p) : Point(p) {}

    // The parameters hide the fields of the same name, hence `this->`.
    void setTo(double x, double y) { this->x = x, this->y = y; }
    double get_length() const;
    rt::Ref<PointObject> clone() const { return rt::make<PointObject>(x, y); }
    static double distance(const Point& a, const Point& b);
};

}  // namespace platform

// Stands outside the namespace because it specialises a template of rt.
PLATFORM_GEOM_CONVERT(platform::Point, platform::PointObject);
