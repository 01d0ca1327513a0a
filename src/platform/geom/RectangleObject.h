#pragma once

#include "platform/geom/GeomConvert.h"
#include "platform/geom/Rectangle.h"
#include "runtime/Reflect.h"
#include "runtime/ValuePool.h"

namespace platform {

// The script class of the display list's rectangle ("openfl.geom.Rectangle"). Moving an edge
// keeps the opposite one in place. Every sprite makes two, so they take blocks of the value pool.
class RectangleObject : public rt::Object, public Rectangle, public rt::PoolAllocated {
    RT_CLASS(RectangleObject);

public:
    explicit RectangleObject(double x = 0, double y = 0, double width = 0, double height = 0)
        : Rectangle{x, y, width, height} {}
    explicit RectangleObject(const Rectangle& r) : Rectangle(r) {}

    void setTo(double x, double y, double width, double height) {
        this->x = x, this->y = y, this->width = width, this->height = height;
    }
    double get_left() const { return x; }
    double set_left(double value);
    double get_right() const { return right(); }
    double set_right(double value);
    double get_top() const { return y; }
    double set_top(double value);
    double get_bottom() const { return bottom(); }
    double set_bottom(double value);

    // False when the overlap is empty (rectangles sharing only an edge do not intersect).
    bool intersects(const Rectangle& other) const { return !intersection(other).isEmpty(); }
    // The smallest rectangle holding both; an empty one adds nothing.
    Rectangle union_(const Rectangle& other) const;
    rt::Ref<RectangleObject> clone() const { return rt::make<RectangleObject>(x, y, width, height); }
};

}  // namespace platform

PLATFORM_GEOM_CONVERT(platform::Rectangle, platform::RectangleObject);
