#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/events/EventDispatcher.h"
#include "platform/ui/GameInputDevice.h"
#include "runtime/Reflect.h"

namespace platform {

// The game controllers: one device list for the program, in connection order (a removed device
// leaves it and those behind move up), and "deviceAdded" / "deviceRemoved" events on every
// GameInput object. Adding a "deviceAdded" listener also reports every device already present
// to it. The application feeds the list from SDL's controller events.
class GameInput final : public EventDispatcher {
    RT_CLASS(GameInput);

public:
    GameInput();
    ~GameInput() override;

    static int32_t numDevices();
    // Null for a position out of range.
    static GameInputDevice* getDeviceAt(int32_t index);

    void addEventListener(const std::string& type, const Listener& listener, bool useCapture = false,
                          int32_t priority = 0);

    // Opens SDL's controller at `deviceIndex` and announces it; null when it cannot be opened.
    static GameInputDevice* connect(int32_t deviceIndex);
    // Announces the removal of the device of that joystick and closes it.
    static void disconnect(SDL_JoystickID instanceID);
    // Closes every device (the application's end), without events.
    static void disconnectAll();

private:
    static void announce(const char* type, const rt::Ref<GameInputDevice>& device);
};

}  // namespace platform
