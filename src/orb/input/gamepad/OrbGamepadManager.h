#pragma once

#include "orb/input/IOrbInputManager.h"
#include "runtime/Reflect.h"
#include "runtime/Array.h"

// The gamepad manager, `OrbG.gamepads`: the connected gamepads by id (entries may be empty),
// updated once per step and reset when the window loses focus.
class OrbGamepadManager : public rt::Object, public IOrbInputManager {
    RT_CLASS(OrbGamepadManager);

public:
    rt::Ref<rt::Array> _gamepads = rt::make<rt::Array>();
    rt::Ref<rt::Object> firstActive;
    rt::Ref<rt::Object> lastActive;

    void update() override;
    void reset() override;
    void onFocus() override {}
    void onFocusLost() override { reset(); }
    // Destroys every gamepad; the id list and the first and last active gamepads become null.
    void destroy() override;
    // Whether any connected gamepad has the input in the state (an OrbInput state).
    bool anyHasState(int32_t id, int32_t state) const;

private:
    void callEach(const char* method);
};
