#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

#include "runtime/Reflect.h"

namespace platform {

// One control of a game-input device: an axis ("AXIS_0" to "AXIS_5": the sticks' x and y, then
// the two triggers, -1 to 1) or a button ("BUTTON_0" to "BUTTON_14", 0 or 1). The value is read
// from the controller each time it is asked for.
class GameInputControl final : public rt::Object {
    RT_CLASS(GameInputControl);

public:
    static constexpr int32_t kAxes = SDL_CONTROLLER_AXIS_MAX;
    static constexpr int32_t kButtons = 15;

    GameInputControl(SDL_GameController* controller, int32_t index);

    // "AXIS_n" or "BUTTON_n".
    std::string id() const;
    double value() const;
    double minValue() const { return index_ < kAxes ? -1 : 0; }
    double maxValue() const { return 1; }

private:
    friend class GameInputDevice;
    SDL_GameController* controller_;
    int32_t index_;
};

}  // namespace platform
