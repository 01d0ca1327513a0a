#pragma once

#include "orb/input/IOrbInputManager.h"
#include "runtime/Reflect.h"
#include "runtime/Array.h"

// The touch manager, `OrbG.touches`: the active touches in `list` and the ended ones kept for
// reuse in `_inactiveTouches`. Each touch carries its press state as an OrbInput in `input`.
class OrbTouchManager : public rt::Object, public IOrbInputManager {
    RT_CLASS(OrbTouchManager);

public:
    rt::Ref<rt::Array> list = rt::make<rt::Array>();
    rt::Ref<rt::Array> _inactiveTouches = rt::make<rt::Array>();

    // Newest first: a released touch moves to the inactive ones, every other touch updates.
    void update() override;
    // Ends every touch at once, without a just-released step.
    void reset() override;
    void onFocus() override {}
    void onFocusLost() override { reset(); }
    // Destroys every touch and drops both lists.
    void destroy() override;
};
