#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/ui/GameInputControl.h"
#include "runtime/Reflect.h"

namespace platform {

// A connected game controller: its name, an `enabled` flag the program sets, and its controls
// in a fixed order (six axes, then fifteen buttons). Owned by GameInput's device list; it keeps
// answering (with no controls) after the controller is gone.
class GameInputDevice final : public rt::Object {
    RT_CLASS(GameInputDevice);

public:
    explicit GameInputDevice(SDL_GameController* controller);
    ~GameInputDevice() override;

    std::string name;
    std::string id;
    bool enabled = false;

    int32_t numControls() const { return static_cast<int32_t>(controls_.size()); }
    // Null for an index out of range.
    GameInputControl* getControlAt(int32_t index) const;
    SDL_JoystickID instanceID() const { return instanceID_; }

private:
    friend class GameInput;
    // Closes the controller; the device then has no controls.
    void disconnect();

    SDL_GameController* controller_;
    SDL_JoystickID instanceID_;
    std::vector<rt::Ref<GameInputControl>> controls_;
};

}  // namespace platform
