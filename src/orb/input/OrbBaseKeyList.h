#pragma once

#include <cstdint>

#include "runtime/Reflect.h"
#include "runtime/Weak.h"

class OrbKeyManager;

// Answers, for one input state, whether keys are in that state: `check` of one key code, `ANY`
// (some key is) and `NONE` (no key is). It keeps no state of its own: every answer is read from
// the key manager's inputs when asked. A status outside the four states makes every test false.
class OrbBaseKeyList : public rt::Object {
    RT_CLASS(OrbBaseKeyList);

public:
    OrbBaseKeyList(int32_t status = 0, OrbKeyManager* keyManager = nullptr) : status(status), keyManager(keyManager) {}

    int32_t status;
    // The manager that owns this list; it clears the link when it goes.
    rt::Weak<OrbKeyManager> keyManager;

    // The key manager's unchecked test of the code; a code without an input raises the
    // null-reference error, as does a list without a manager.
    bool check(int32_t key) const;
    bool get_ANY() const { return anyInState(); }
    bool get_NONE() const { return !anyInState(); }

private:
    bool anyInState() const;
};
