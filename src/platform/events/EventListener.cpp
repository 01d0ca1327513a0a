/*
 * Lets a C++ handler be called with script values, raising a null-reference error when the first
 * argument yields no Event.
 */
#include "platform/events/EventListener.h"

#include "platform/events/Event.h"
#include "runtime/Error.h"

namespace platform {

rt::Value EventListener::call(std::span<const rt::Value> args) {
    Event* event = args.empty() ? nullptr : args[0].as<Event>();
    if (!event) rt::throwNullReference();
    handle(*event);
    return {};
}

}  // namespace platform
