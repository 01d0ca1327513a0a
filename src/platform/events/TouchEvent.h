#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/events/Event.h"
#include "runtime/Reflect.h"

namespace platform {

class Stage;

// "touchBegin", "touchMove", "touchEnd": one finger on a touch screen. `touchPointID` names the
// finger from its begin to its end; the position is in stage coordinates; `pressure` runs 0..1.
class TouchEvent : public Event {
    RT_CLASS(TouchEvent);

public:
    static constexpr const char* TOUCH_BEGIN = "touchBegin";
    static constexpr const char* TOUCH_MOVE = "touchMove";
    static constexpr const char* TOUCH_END = "touchEnd";

    explicit TouchEvent(std::string_view type, bool bubbles = true, bool cancelable = false, int32_t touchPointID = 0,
                        double stageX = 0, double stageY = 0, double pressure = 0);

    // SDL's finger event (position as fractions of the window) as the stage sees it; the
    // finger id keeps its low 32 bits.
    static rt::Ref<TouchEvent> fromFinger(const SDL_TouchFingerEvent& finger, const Stage& stage);

    int32_t touchPointID;
    double stageX;
    double stageY;
    double pressure;
};

}  // namespace platform
