/*
 * Defines an event that carries a game input device and by default neither bubbles nor can be
 * cancelled.
 */
#pragma once

#include "platform/events/Event.h"
#include "platform/ui/GameInputDevice.h"
#include "runtime/Reflect.h"

namespace platform {

// "deviceAdded", "deviceRemoved" and "deviceUnusable" on GameInput objects, with the device.
class GameInputEvent : public Event {
    RT_CLASS(GameInputEvent);

public:
    static constexpr const char* DEVICE_ADDED = "deviceAdded";
    static constexpr const char* DEVICE_REMOVED = "deviceRemoved";
    static constexpr const char* DEVICE_UNUSABLE = "deviceUnusable";

    GameInputEvent(std::string_view type, bool bubbles = false, bool cancelable = false,
                   rt::Ref<GameInputDevice> device = nullptr)
        : Event(type, bubbles, cancelable), device(std::move(device)) {}

    // A counted reference, so the device object stays alive for as long as someone keeps the
    // event; null unless one was passed in.
    rt::Ref<GameInputDevice> device;
};

}  // namespace platform
