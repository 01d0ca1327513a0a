#pragma once

#include <cstdint>

#include "runtime/Enum.h"

// How a found path is reduced before it is returned. Values are enum values of
// "orb.path.OrbPathSimplifier": NONE, LINE and RAY are shared; RAY_STEP carries a sampling
// resolution, RAY_BOX a box width and height, CUSTOM a function (search data, points) -> points.
struct OrbPathSimplifier {
    enum Index : int32_t { NONE, LINE, RAY, RAY_STEP, RAY_BOX, CUSTOM };

    static const rt::EnumInfo* info();
    // The shared value of an argument-less constructor.
    static rt::Ref<rt::EnumValue> plain(Index index);
    static rt::Ref<rt::EnumValue> rayStep(double resolution);
    static rt::Ref<rt::EnumValue> rayBox(double width, double height);
    static rt::Ref<rt::EnumValue> custom(const rt::Value& function);
};
