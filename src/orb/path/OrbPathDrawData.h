#pragma once

#include <cstdint>

#include "runtime/Reflect.h"

// Colours (ARGB) and sizes a path would be drawn with for debugging; created and read by name.
class OrbPathDrawData : public rt::Object {
    RT_CLASS(OrbPathDrawData);

public:
    OrbPathDrawData() = default;

    int32_t lineColor = static_cast<int32_t>(0xFFFFFFFF);
    int32_t nodeColor = static_cast<int32_t>(0xFFFFFFFF);
    int32_t startColor = static_cast<int32_t>(0xFF008000);
    int32_t endColor = static_cast<int32_t>(0xFFFF0000);
    int32_t lineSize = 1;
    int32_t nodeSize = 3;
    int32_t startSize = 5;
    int32_t endSize = 5;
};
