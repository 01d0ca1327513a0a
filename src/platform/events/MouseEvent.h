#pragma once

#include <cstdint>

#include "platform/events/Event.h"
#include "runtime/Reflect.h"

namespace platform {

// Mouse buttons, moves and the wheel. Positions are in stage coordinates (`stageX`, `stageY`) and
// in the target's own coordinates (`localX`, `localY`); `delta` is the wheel's step count,
// positive away from the user.
class MouseEvent : public Event {
    RT_CLASS(MouseEvent);

public:
    static constexpr const char* MOUSE_DOWN = "mouseDown";
    static constexpr const char* MOUSE_UP = "mouseUp";
    static constexpr const char* MOUSE_MOVE = "mouseMove";
    static constexpr const char* MOUSE_WHEEL = "mouseWheel";
    static constexpr const char* MOUSE_OVER = "mouseOver";
    static constexpr const char* MOUSE_OUT = "mouseOut";
    static constexpr const char* MIDDLE_MOUSE_DOWN = "middleMouseDown";
    static constexpr const char* MIDDLE_MOUSE_UP = "middleMouseUp";
    static constexpr const char* RIGHT_MOUSE_DOWN = "rightMouseDown";
    static constexpr const char* RIGHT_MOUSE_UP = "rightMouseUp";

    explicit MouseEvent(std::string_view type, bool bubbles = true, bool cancelable = false, double localX = 0,
                        double localY = 0, bool ctrlKey = false, bool altKey = false, bool shiftKey = false,
                        bool buttonDown = false, int32_t delta = 0);

    double localX;
    double localY;
    double stageX = 0;
    double stageY = 0;
    bool ctrlKey;
    bool altKey;
    bool shiftKey;
    bool buttonDown;
    int32_t delta;
};

}  // namespace platform
