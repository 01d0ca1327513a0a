#pragma once

#include "orb/input/IOrbInputManager.h"
#include "orb/input/OrbInput.h"
#include "runtime/Array.h"

// Base of the keyboard: one input per key code, aged once per step. A reset releases every key
// (a held key reads as just released once), and losing focus resets.
class OrbKeyManager : public IOrbInputManager {
    RT_CLASS(OrbKeyManager);

public:
    // While false, key events change no key state.
    bool enabled = true;
    // Key codes whose events the manager stops from travelling further.
    rt::Ref<rt::Array> preventDefaultKeys = rt::make<rt::Array>();
    // Every key input (OrbInput), in the order of creation; null after `destroy`.
    rt::Ref<rt::Array> _keyListArray = rt::make<rt::Array>();

    bool anyJustReleased(const rt::Ref<rt::Array>& keys) { return checkKeyArrayState(keys, OrbInput::JUST_RELEASED); }
    // Whether the input of one code of the array is in the state; false for a missing array.
    bool checkKeyArrayState(const rt::Ref<rt::Array>& keys, int32_t status) const;

    void update() override;
    void reset() override;
    void onFocus() override {}
    void onFocusLost() override { reset(); }
    void destroy() override;

protected:
    template <class F>
    void eachKey(F fn) {
        if (!_keyListArray) return;
        for (const rt::Value& entry : _keyListArray->items)
            if (auto* input = entry.as<OrbInput>()) fn(*input);
    }
};
