#pragma once

#include <cstdint>

#include "runtime/Reflect.h"

namespace platform {

// What the system tells of its touch input. Only statics; an Object so that scripts find it by
// name.
class Multitouch final : public rt::Object {
    RT_CLASS(Multitouch);

public:
    Multitouch() = delete;

    // How many touch points the touch devices track at once; 0 without a touch device. SDL names
    // the devices but not their limits, so each device counts for the usual ten points.
    static int32_t get_maxTouchPoints();
};

}  // namespace platform
