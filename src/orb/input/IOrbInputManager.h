#pragma once

#include "runtime/Reflect.h"

// An input manager driven by the input front end: `update` once per step, `reset` forgets every
// pressed input, and the focus hooks run on window focus changes; `destroy` releases it.
class IOrbInputManager : public rt::Object {
    RT_CLASS(IOrbInputManager);

public:
    virtual void reset() = 0;
    virtual void update() = 0;
    virtual void onFocus() = 0;
    virtual void onFocusLost() = 0;
};
