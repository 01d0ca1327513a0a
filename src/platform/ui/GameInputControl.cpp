/*
 * Maps one index onto SDL's axes and then its buttons: with six axes, index 5 is AXIS_5 and index
 * 7 is BUTTON_1.
 */
#include "platform/ui/GameInputControl.h"

#include <algorithm>

namespace platform {

GameInputControl::GameInputControl(SDL_GameController* controller, int32_t index)
    : controller_(controller), index_(index) {}

std::string GameInputControl::id() const {
    return index_ < kAxes ? "AXIS_" + std::to_string(index_) : "BUTTON_" + std::to_string(index_ - kAxes);
}

double GameInputControl::value() const {
    // The device clears this pointer when it closes, so a control still held elsewhere reads 0.
    if (!controller_) return 0;
    if (index_ < kAxes) {
        const Sint16 raw = SDL_GameControllerGetAxis(controller_, static_cast<SDL_GameControllerAxis>(index_));
        // The raw range is lopsided: -32768 / 32767.0 falls just below -1, and the clamp brings it
        // back.
        return std::clamp(raw / 32767.0, -1.0, 1.0);
    }
    return SDL_GameControllerGetButton(controller_, static_cast<SDL_GameControllerButton>(index_ - kAxes)) ? 1 : 0;
}

RT_REFLECT(GameInputControl, "openfl.ui.GameInputControl", rt::Object) {
    r.property("id", &GameInputControl::id);
    r.property("value", &GameInputControl::value);
    r.property("minValue", &GameInputControl::minValue);
    r.property("maxValue", &GameInputControl::maxValue);
}

}  // namespace platform
