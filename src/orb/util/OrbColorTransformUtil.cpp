/*
 * Overwrites the four multipliers or the four offsets of a colour transform in place, and
 * publishes those setters and the neutral-value tests to scripts. Native callers pass a plain
 * transform by reference; the script entries take the object form, pass it through rt::deref and
 * call the same functions, so both routes share one implementation. Each setter touches just its
 * own group of fields, so multipliers and offsets can be set in either order.
 */
#include "orb/util/OrbColorTransformUtil.h"

#include "platform/geom/ColorTransformObject.h"
#include "runtime/Error.h"

using platform::ColorTransform;
using platform::ColorTransformObject;

ColorTransform& OrbColorTransformUtil::setMultipliers(ColorTransform& transform, double red, double green,
                                                      double blue, double alpha) {
    transform.redMultiplier = red;
    transform.greenMultiplier = green;
    transform.blueMultiplier = blue;
    transform.alphaMultiplier = alpha;
    return transform;
}

ColorTransform& OrbColorTransformUtil::setOffsets(ColorTransform& transform, double red, double green, double blue,
                                                  double alpha) {
    transform.redOffset = red;
    transform.greenOffset = green;
    transform.blueOffset = blue;
    transform.alphaOffset = alpha;
    return transform;
}

// By name, the transform is the script's object (another kind of value arrives as null and raises
// the null-object error); the setters give that same object back.
RT_REFLECT(OrbColorTransformUtil, "orb.util.OrbColorTransformUtil", rt::Object) {
    // The native setter's reference is dropped and a counted reference to the argument is returned
    // instead. The dereference runs first, so a null argument raises before any field is written.
    r.staticMethod("setMultipliers", [](ColorTransformObject* t, double red, double green, double blue, double alpha) {
        OrbColorTransformUtil::setMultipliers(rt::deref(t), red, green, blue, alpha);
        return rt::Ref<ColorTransformObject>(t);
    });
    r.staticMethod("setOffsets", [](ColorTransformObject* t, double red, double green, double blue, double alpha) {
        OrbColorTransformUtil::setOffsets(rt::deref(t), red, green, blue, alpha);
        return rt::Ref<ColorTransformObject>(t);
    });
    r.staticMethod("hasRGBMultipliers",
                   [](ColorTransformObject* t) { return OrbColorTransformUtil::hasRGBMultipliers(rt::deref(t)); });
    // Differs from the test above in alpha alone: after setMultipliers(t, 1, 1, 1, 0.5)
    // hasRGBMultipliers gives false and this gives true.
    r.staticMethod("hasRGBAMultipliers",
                   [](ColorTransformObject* t) { return OrbColorTransformUtil::hasRGBAMultipliers(rt::deref(t)); });
    r.staticMethod("hasRGBOffsets",
                   [](ColorTransformObject* t) { return OrbColorTransformUtil::hasRGBOffsets(rt::deref(t)); });
    r.staticMethod("hasRGBAOffsets",
                   [](ColorTransformObject* t) { return OrbColorTransformUtil::hasRGBAOffsets(rt::deref(t)); });
}
