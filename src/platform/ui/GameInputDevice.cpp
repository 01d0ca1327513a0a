/*
 * Owns an open SDL controller from construction until disconnect closes it. The controls share its
 * raw pointer, so disconnect clears theirs before the controller goes.
 */
#include "platform/ui/GameInputDevice.h"

namespace platform {

// The instance id is stored here, so it can still be asked for after the controller is closed.
GameInputDevice::GameInputDevice(SDL_GameController* controller)
    : controller_(controller), instanceID_(SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller))) {
    const char* controllerName = SDL_GameControllerName(controller);
    // SDL gives null for a controller without a name, which a std::string cannot be built from.
    name = controllerName ? controllerName : "";
    id = std::to_string(instanceID_);
    for (int32_t i = 0; i < GameInputControl::kAxes + GameInputControl::kButtons; ++i)
        controls_.push_back(rt::make<GameInputControl>(controller, i));
}

GameInputDevice::~GameInputDevice() { disconnect(); }

GameInputControl* GameInputDevice::getControlAt(int32_t index) const {
    return index >= 0 && index < numControls() ? controls_[index].get() : nullptr;
}

void GameInputDevice::disconnect() {
    for (const auto& control : controls_) control->controller_ = nullptr;
    controls_.clear();
    // The null check lets disconnect run twice, as it does when GameInput disconnects a device and
    // the destructor follows.
    if (controller_) SDL_GameControllerClose(controller_);
    controller_ = nullptr;
}

RT_REFLECT(GameInputDevice, "openfl.ui.GameInputDevice", rt::Object) {
    r.field("name", &GameInputDevice::name);
    r.field("id", &GameInputDevice::id);
    r.field("enabled", &GameInputDevice::enabled);
    r.property("numControls", &GameInputDevice::numControls);
    r.method("getControlAt", &GameInputDevice::getControlAt);
}

}  // namespace platform
