/*
 * Turns a distance and an angle into the x and y offset of a glow, and leaves blurring, colouring
 * and combining to the base class. The constructor and the setters all end in place(), which
 * passes the offset and the hide flag to setPlacement(). That call requests a redraw and sizes the
 * margins again.
 */
#include "platform/filters/DropShadowFilter.h"

#include <cmath>
#include <numbers>

namespace platform {

DropShadowFilter::DropShadowFilter(double distance, double angle, uint32_t color, double alpha, double blurX,
                                   double blurY, double strength, int quality, bool inner, bool knockout,
                                   bool hideObject)
    : GlowFilter(color, alpha, blurX, blurY, strength, quality, inner, knockout),
      distance_(distance), angle_(angle), hideObject_(hideObject) {
    // The base constructor has sized the margins for a zero offset, so they are computed again
    // here.
    place();
}

double DropShadowFilter::set_distance(double value) {
    if (change(distance_, value)) place();
    return value;
}

double DropShadowFilter::set_angle(double value) {
    if (change(angle_, value)) place();
    return value;
}

bool DropShadowFilter::set_hideObject(bool value) {
    if (change(hideObject_, value)) place();
    return value;
}

// Distance 4 at 45 degrees gives about 2.83 on both axes, which updateSize() rounds up to 3 pixels
// of margin.
void DropShadowFilter::place() {
    const double radians = angle_ * std::numbers::pi / 180;
    setPlacement(std::cos(radians) * distance_, std::sin(radians) * distance_, hideObject_);
}

// The offset is not passed on: the copy's constructor derives it again from distance and angle.
rt::Ref<BitmapFilter> DropShadowFilter::clone() const {
    return rt::make<DropShadowFilter>(distance_, angle_, color(), alpha(), blurX(), blurY(), strength(), quality(),
                                      inner(), knockout(), hideObject_);
}

RT_REFLECT(DropShadowFilter, "openfl.filters.DropShadowFilter", GlowFilter) {
    r.construct([](rt::Args a) {
        return rt::make<DropShadowFilter>(a.num(0, 4), a.num(1, 45), uint32_t(a.integer(2, 0)), a.num(3, 1),
                                          a.num(4, 4), a.num(5, 4), a.num(6, 1), a.integer(7, 1), a.flag(8),
                                          a.flag(9), a.flag(10));
    });
    r.property("distance", &DropShadowFilter::distance, &DropShadowFilter::set_distance);
    r.property("angle", &DropShadowFilter::angle, &DropShadowFilter::set_angle);
    r.property("hideObject", &DropShadowFilter::hideObject, &DropShadowFilter::set_hideObject);
}

}  // namespace platform
