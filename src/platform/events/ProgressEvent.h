/*
 * Defines an event that carries a pair of byte counts, loaded and total, both 0 by default.
 */
#pragma once

#include "platform/events/Event.h"
#include "runtime/Reflect.h"

namespace platform {

// "progress": how much of something being loaded has arrived.
class ProgressEvent : public Event {
    RT_CLASS(ProgressEvent);

public:
    static constexpr const char* PROGRESS = "progress";

    explicit ProgressEvent(std::string_view type, bool bubbles = false, bool cancelable = false,
                           double bytesLoaded = 0, double bytesTotal = 0)
        : Event(type, bubbles, cancelable), bytesLoaded(bytesLoaded), bytesTotal(bytesTotal) {}

    // As doubles the counts stay exact up to 2^53, well past the 2 GiB limit of a signed 32-bit
    // integer.
    double bytesLoaded;
    double bytesTotal;
};

}  // namespace platform
