#pragma once

#include <cstdint>
#include <string>

#include "platform/events/Event.h"

namespace platform {

// Game controllers: a device joined or left, a button went down or up, an axis moved.
// `device` identifies the controller for as long as it stays connected; `control` is the button
// or axis index in the standard controller layout; `value` is 1 or 0 for buttons and -1..1 for
// axes. "deviceAdded" also carries the device's `name`.
class GamepadEvent : public Event {
public:
    static constexpr const char* DEVICE_ADDED = "deviceAdded";
    static constexpr const char* DEVICE_REMOVED = "deviceRemoved";
    static constexpr const char* BUTTON_DOWN = "gamepadButtonDown";
    static constexpr const char* BUTTON_UP = "gamepadButtonUp";
    static constexpr const char* AXIS_MOVE = "gamepadAxisMove";

    GamepadEvent(std::string_view type, int32_t device, int32_t control = 0, double value = 0,
                 std::string name = {});

    int32_t device;
    int32_t control;
    double value;
    std::string name;
};

}  // namespace platform
