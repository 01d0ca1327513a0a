#pragma once

#include "orb/util/IOrbDestroyable.h"

// An input manager driven by the input front end: `update` once per step, `reset` forgets every
// pressed input, and the focus hooks run on window focus changes; `destroy` releases it. A
// mix-in, so that a manager can also be a pointer (the mouse).
class IOrbInputManager : public IOrbDestroyable {
public:
    virtual void reset() = 0;
    virtual void update() = 0;
    virtual void onFocus() = 0;
    virtual void onFocusLost() = 0;
};
