#include "platform/events/Event.h"

#include "platform/events/EventDispatcher.h"

namespace platform {

Event::Event(std::string_view type, bool bubbles, bool cancelable)
    : type_(type), bubbles_(bubbles), cancelable_(cancelable) {}

Event::~Event() = default;

void Event::beginDispatch(EventDispatcher* target) {
    target_ = target;
    currentTarget_ = nullptr;
    phase_ = EventPhase::NONE;
    stopped_ = stoppedImmediate_ = defaultPrevented_ = false;
}

}  // namespace platform
