/*
 * Adds a packed-colour view to the colour transform and registers the class for scripts. The
 * colour is not stored: it is read from and written to the three offsets, so changing an offset
 * changes it too.
 */
#include "platform/geom/ColorTransformObject.h"

#include "runtime/Numbers.h"

namespace platform {

int32_t ColorTransformObject::get_color() const {
    return (rt::toInt32(redOffset) << 16) | (rt::toInt32(greenOffset) << 8) | rt::toInt32(blueOffset);
}

// With the multipliers at 0 the source colour drops out and only the offset remains: 0xFF8000
// gives offsets 255, 128 and 0. Bits above the low 24 are masked off.
int32_t ColorTransformObject::set_color(int32_t rgb) {
    redMultiplier = greenMultiplier = blueMultiplier = 0;
    redOffset = (rgb >> 16) & 0xFF;
    greenOffset = (rgb >> 8) & 0xFF;
    blueOffset = rgb & 0xFF;
    return rgb;
}

RT_REFLECT(ColorTransformObject, "openfl.geom.ColorTransform", rt::Object) {
    r.construct([](rt::Args a) {
        // The braces fill the struct in declaration order, so its fields must stay multipliers
        // first, then offsets.
        return rt::make<ColorTransformObject>(ColorTransform{a.num(0, 1), a.num(1, 1), a.num(2, 1), a.num(3, 1),
                                                             a.num(4), a.num(5), a.num(6), a.num(7)});
    });
    r.field("redMultiplier", &ColorTransform::redMultiplier);
    r.field("greenMultiplier", &ColorTransform::greenMultiplier);
    r.field("blueMultiplier", &ColorTransform::blueMultiplier);
    r.field("alphaMultiplier", &ColorTransform::alphaMultiplier);
    r.field("redOffset", &ColorTransform::redOffset);
    r.field("greenOffset", &ColorTransform::greenOffset);
    r.field("blueOffset", &ColorTransform::blueOffset);
    r.field("alphaOffset", &ColorTransform::alphaOffset);
    r.property("color", &ColorTransformObject::get_color, &ColorTransformObject::set_color);
    r.method("concat", &ColorTransform::concat);
}

}  // namespace platform
