#pragma once

#include "platform/events/Event.h"
#include "runtime/Reflect.h"

namespace platform {

// "fullScreen": the window went to full screen (or left it).
class FullScreenEvent : public Event {
    RT_CLASS(FullScreenEvent);

public:
    static constexpr const char* FULL_SCREEN = "fullScreen";

    explicit FullScreenEvent(std::string_view type, bool bubbles = false, bool cancelable = false,
                             bool fullScreen = false, bool interactive = false)
        : Event(type, bubbles, cancelable), fullScreen(fullScreen), interactive(interactive) {}

    bool fullScreen;
    bool interactive;
};

}  // namespace platform
