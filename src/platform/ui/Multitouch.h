#pragma once

#include <cstdint>

#include "runtime/Reflect.h"

namespace platform {

// How the system reports touches: as gestures, not at all, or as single touch points.
enum class MultitouchInputMode : uint8_t { GESTURE, NONE, TOUCH_POINT };
RT_DECLARE_ENUM(MultitouchInputMode);

// What the system tells of its touch input. Only statics; an Object so that scripts find it by
// name.
class Multitouch final : public rt::Object {
    RT_CLASS(Multitouch);

public:
    Multitouch() = delete;

    // How many touch points the touch devices track at once; 0 without a touch device. SDL names
    // the devices but not their limits, so each device counts for the usual ten points.
    static int32_t get_maxTouchPoints();

    // The mode the game asks for; the engine's touch manager sets TOUCH_POINT when it starts.
    static MultitouchInputMode inputMode;
};

}  // namespace platform
