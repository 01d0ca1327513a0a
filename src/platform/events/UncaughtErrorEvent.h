#pragma once

#include <vector>

#include "platform/events/Event.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"
#include "runtime/Value.h"

namespace platform {

// "uncaughtError": an error that escaped an event listener or a frame callback, sent to the
// stage's `uncaughtErrorEvents` dispatcher. `error` is the raised value, of any type.
class UncaughtErrorEvent : public Event {
    RT_CLASS(UncaughtErrorEvent);

public:
    static constexpr const char* UNCAUGHT_ERROR = "uncaughtError";

    explicit UncaughtErrorEvent(std::string_view type = UNCAUGHT_ERROR, bool bubbles = true, bool cancelable = true,
                                rt::Value error = {})
        : Event(type, bubbles, cancelable), error(std::move(error)) {}

    rt::Value error;
    // Where the error was raised (script frames, then the native site); empty when unknown.
    std::vector<rt::StackFrame> stack;
};

}  // namespace platform
