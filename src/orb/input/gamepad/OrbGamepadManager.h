#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "orb/input/IOrbInputManager.h"
#include "orb/input/gamepad/OrbGamepad.h"
#include "orb/input/gamepad/OrbGamepadModel.h"
#include "orb/util/OrbSignal1.h"
#include "platform/events/EventListener.h"
#include "platform/events/GameInputEvent.h"
#include "platform/ui/GameInput.h"
#include "runtime/Array.h"
#include "runtime/Reflect.h"

// The gamepad manager, `OrbG.gamepads`: one gamepad per device the platform reports, numbered
// by the device's position in the platform's list, with the model its name gives; updated
// once per step, reset when the window loses focus, and asked about all gamepads at once.
class OrbGamepadManager : public rt::Object, public IOrbInputManager {
    RT_CLASS(OrbGamepadManager);

public:
    OrbGamepadManager();
    ~OrbGamepadManager() override;

    // The platform's game-input object, made on first use and kept to the end of the process, so
    // that managers outliving static destruction can still leave it.
    static platform::GameInput& _gameInput();
    // Whether the manager still exists: a gamepad made by a script may outlive its manager.
    static bool alive(const OrbGamepadManager* manager);

    rt::Ref<OrbGamepad> firstActive;
    rt::Ref<OrbGamepad> lastActive;
    std::optional<double> globalDeadZone;
    rt::Ref<OrbSignal1> deviceConnected = rt::make<OrbSignal1>();
    rt::Ref<OrbSignal1> deviceDisconnected = rt::make<OrbSignal1>();
    rt::Ref<rt::Array> _gamepads = rt::make<rt::Array>();
    rt::Ref<rt::Array> _activeGamepads = rt::make<rt::Array>();

    int32_t get_numActiveGamepads() const;

    void update() override;
    void reset() override;
    void onFocus() override {}
    void onFocusLost() override { reset(); }
    void destroy() override;

    OrbGamepad* getByID(int32_t position) const;
    rt::Ref<rt::Array> getActiveGamepadIDs(rt::Ref<rt::Array> out = nullptr) const;
    rt::Ref<rt::Array> getActiveGamepads(rt::Ref<rt::Array> out = nullptr) const;
    OrbGamepad* getFirstActiveGamepad() const;
    int32_t getFirstActiveGamepadID() const;
    bool anyButton(int32_t state = 1) const;
    bool anyInput() const;
    bool anyHasState(int32_t id, int32_t state) const;
    bool anyPressed(int32_t id) const;
    bool anyJustPressed(int32_t id) const;
    bool anyJustReleased(int32_t id) const;
    double anyMovedXAxis(const OrbGamepadAnalogStick* stick) const;
    double anyMovedYAxis(const OrbGamepadAnalogStick* stick) const;
    static OrbGamepadModel getModelFromDeviceName(const std::optional<std::string>& name);

    void onDeviceAdded(platform::GameInputEvent& event);
    void onDeviceRemoved(platform::GameInputEvent& event);
    void addGamepad(platform::GameInputDevice* device);
    void removeGamepad(platform::GameInputDevice* device);
    static int32_t findGamepadIndex(const platform::GameInputDevice* device);
    OrbGamepad* createByID(int32_t id, std::optional<OrbGamepadModel> model = std::nullopt);
    void removeByID(int32_t id);

private:
    // The gamepad of an entry of `_gamepads`, or null.
    OrbGamepad* at(int32_t id) const;

    rt::Ref<platform::EventListener> added_;
    rt::Ref<platform::EventListener> removed_;
};
