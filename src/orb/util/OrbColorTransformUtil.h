#pragma once

#include "platform/geom/ColorTransform.h"
#include "runtime/Reflect.h"

// Sets and tests the channels of a colour transform. The setters copy the values unchanged and
// return the transform given, for chaining. The tests compare exactly against the neutral values
// (multipliers 1, offsets 0), so NaN counts as differing and -0 as equal to 0.
class OrbColorTransformUtil : public rt::Object {
    RT_CLASS(OrbColorTransformUtil);

public:
    static platform::ColorTransform& setMultipliers(platform::ColorTransform& transform, double red, double green,
                                                    double blue, double alpha);
    static platform::ColorTransform& setOffsets(platform::ColorTransform& transform, double red, double green,
                                                double blue, double alpha);
    // Inline: every quad a camera draws asks them.
    static bool hasRGBMultipliers(const platform::ColorTransform& transform) {
        return transform.redMultiplier != 1 || transform.greenMultiplier != 1 || transform.blueMultiplier != 1;
    }
    static bool hasRGBAMultipliers(const platform::ColorTransform& transform) {
        return hasRGBMultipliers(transform) || transform.alphaMultiplier != 1;
    }
    static bool hasRGBOffsets(const platform::ColorTransform& transform) {
        return transform.redOffset != 0 || transform.greenOffset != 0 || transform.blueOffset != 0;
    }
    static bool hasRGBAOffsets(const platform::ColorTransform& transform) {
        return hasRGBOffsets(transform) || transform.alphaOffset != 0;
    }
};
