/*
 * Builds a controller event, leaving bubbling and cancelling at the Event constructor's defaults.
 */
#include "platform/events/GamepadEvent.h"

namespace platform {

GamepadEvent::GamepadEvent(std::string_view type, int32_t device, int32_t control, double value, std::string name)
    : Event(type), device(device), control(control), value(value), name(std::move(name)) {}

}  // namespace platform
