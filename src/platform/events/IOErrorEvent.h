#pragma once

#include <cstdint>
#include <string>

#include "platform/events/Event.h"
#include "runtime/Reflect.h"

namespace platform {

// "ioError": an input or output operation failed; `text` says why.
class IOErrorEvent : public Event {
    RT_CLASS(IOErrorEvent);

public:
    static constexpr const char* IO_ERROR = "ioError";

    explicit IOErrorEvent(std::string_view type = IO_ERROR, bool bubbles = true, bool cancelable = false,
                          std::string text = "", int32_t id = 0)
        : Event(type, bubbles, cancelable), text(std::move(text)), errorID(id) {}

    std::string text;
    int32_t errorID;
};

}  // namespace platform
