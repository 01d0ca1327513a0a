#pragma once

#include <cstdint>

#include "platform/geom/ColorTransform.h"
#include "platform/geom/GeomConvert.h"
#include "runtime/Reflect.h"
#include "runtime/ValuePool.h"

namespace platform {

// The script class of the colour transform ("openfl.geom.ColorTransform"). Most sprites make one,
// so it takes a block of the value pool.
class ColorTransformObject : public rt::Object, public ColorTransform, public rt::PoolAllocated {
    RT_CLASS(ColorTransformObject);

public:
    explicit ColorTransformObject(const ColorTransform& t = {}) : ColorTransform(t) {}

    // The red, green and blue offsets as 0xRRGGBB.
    int32_t get_color() const;
    // Paints one solid colour: offsets from 0xRRGGBB, colour multipliers 0; alpha untouched.
    int32_t set_color(int32_t rgb);
};

}  // namespace platform

PLATFORM_GEOM_CONVERT(platform::ColorTransform, platform::ColorTransformObject);
