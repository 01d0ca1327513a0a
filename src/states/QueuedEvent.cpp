/*
 * Registers the queued event for reflection, so that it can be built from four arguments and its
 * fields reached by name.
 */
#include "states/QueuedEvent.h"

RT_REFLECT(QueuedEvent, "states.QueuedEvent", rt::Object) {
    using C = QueuedEvent;
    r.construct([](rt::Args a) { return rt::make<QueuedEvent>(a.num(0), a.str(1), a.value(2), a.value(3)); });
    r.field("strumTime", &C::strumTime);
    r.field("event", &C::event);
    r.field("value1", &C::value1);
    r.field("value2", &C::value2);
}
