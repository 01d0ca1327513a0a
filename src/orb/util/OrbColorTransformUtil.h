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
    static bool hasRGBMultipliers(const platform::ColorTransform& transform);
    static bool hasRGBAMultipliers(const platform::ColorTransform& transform);
    static bool hasRGBOffsets(const platform::ColorTransform& transform);
    static bool hasRGBAOffsets(const platform::ColorTransform& transform);
};
