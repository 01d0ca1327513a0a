/*
 * Makes events and resets them, so that one object can be sent many times. EventDispatcher calls
 * beginDispatch before any listener runs and then moves the phase and current target itself.
 */
#include "platform/events/Event.h"

#include "platform/events/EventDispatcher.h"

namespace platform {

Event::Event(std::string_view type, bool bubbles, bool cancelable)
    : type_(type), bubbles_(bubbles), cancelable_(cancelable) {}

Event::~Event() = default;

// Type, bubbling and cancelability stay as made. The cancelled mark is cleared here and not after
// a dispatch, so a sender can still read isDefaultPrevented once dispatching is over.
void Event::beginDispatch(EventDispatcher* target) {
    target_ = target;
    currentTarget_ = nullptr;
    phase_ = EventPhase::NONE;
    stopped_ = stoppedImmediate_ = defaultPrevented_ = false;
}


RT_REFLECT(Event, "openfl.events.Event", rt::Object) {
    r.construct([](rt::Args a) { return rt::make<Event>(a.str(0), a.flag(1), a.flag(2)); });
    r.property("type", &Event::type);
    r.property("bubbles", &Event::bubbles);
    r.property("cancelable", &Event::cancelable);
    r.property("target", &Event::target);
    r.property("currentTarget", &Event::currentTarget);
    r.method("stopPropagation", &Event::stopPropagation);
    r.method("stopImmediatePropagation", &Event::stopImmediatePropagation);
    r.method("preventDefault", &Event::preventDefault);
    r.method("isDefaultPrevented", &Event::isDefaultPrevented);
}

}  // namespace platform
