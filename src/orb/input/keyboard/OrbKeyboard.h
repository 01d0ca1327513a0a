#pragma once

#include "orb/input/OrbKeyManager.h"
#include "runtime/Array.h"
#include "runtime/Maps.h"

// The engine's keyboard, `OrbG.keys`: one input per named key (99, in key-table order), key
// lists with a property per key name, and a correction of the key codes that the platform
// reports for some keys, looked up by "<charCode>_<keyCode>".
class OrbKeyboard : public OrbKeyManager {
    RT_CLASS(OrbKeyboard);

public:
    OrbKeyboard();

    // "<charCode>_<keyCode>" to the code the event counts as; fixed after construction.
    rt::Ref<rt::StringMap> _nativeCorrection = rt::make<rt::StringMap>();

    int32_t resolveKeyCode(platform::KeyboardEvent* event) override;

    // Replay records (CodeValuePair) of the keys that are down, in input order; null when none.
    rt::Ref<rt::Array> record() const;
    // Sets each recorded key's `current` (not its `last`); a missing array, null record or code
    // without an input raises the null-reference error at that record.
    void playback(const rt::Ref<rt::Array>& records);
};
