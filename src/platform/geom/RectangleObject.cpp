/*
 * Lets scripts move single edges of a rectangle and join two rectangles, and registers the class.
 * Only position and size are stored, so each edge setter turns its edge into a change of those.
 */
#include "platform/geom/RectangleObject.h"

#include <algorithm>

namespace platform {

double RectangleObject::set_left(double value) {
    // The width must change first, while x still holds the old edge: x 10 and width 50 with left
    // set to 20 give width 40, and the right edge stays at 60.
    width -= value - x;
    return x = value;
}

double RectangleObject::set_right(double value) {
    // An edge set left of x gives a negative width, which isEmpty() reports as empty.
    width = value - x;
    return value;
}

double RectangleObject::set_top(double value) {
    height -= value - y;
    return y = value;
}

double RectangleObject::set_bottom(double value) {
    height = value - y;
    return value;
}

Rectangle RectangleObject::union_(const Rectangle& other) const {
    if (isEmpty()) return other;
    if (other.isEmpty()) return *this;
    // Joining (0, 0, 10, 10) with (20, 5, 10, 10) gives (0, 0, 30, 15), gap included.
    const double l = std::min(x, other.x), t = std::min(y, other.y);
    return {l, t, std::max(right(), other.right()) - l, std::max(bottom(), other.bottom()) - t};
}

RT_REFLECT(RectangleObject, "openfl.geom.Rectangle", rt::Object) {
    r.construct([](rt::Args a) { return rt::make<RectangleObject>(a.num(0), a.num(1), a.num(2), a.num(3)); });
    r.field("x", &Rectangle::x);
    r.field("y", &Rectangle::y);
    r.field("width", &Rectangle::width);
    r.field("height", &Rectangle::height);
    r.property("left", &RectangleObject::get_left, &RectangleObject::set_left);
    r.property("right", &RectangleObject::get_right, &RectangleObject::set_right);
    r.property("top", &RectangleObject::get_top, &RectangleObject::set_top);
    r.property("bottom", &RectangleObject::get_bottom, &RectangleObject::set_bottom);
    r.method("contains", &Rectangle::contains);
    r.method("intersection", &Rectangle::intersection);
    r.method("intersects", &RectangleObject::intersects);
    r.method("union", &RectangleObject::union_);
    r.method("isEmpty", &Rectangle::isEmpty);
    r.method("setTo", &RectangleObject::setTo);
    r.method("clone", &RectangleObject::clone);
}

}  // namespace platform
