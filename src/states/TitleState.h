#pragma once

#include "orb/OrbState.h"
#include "runtime/Array.h"

// The title screen, the game's first state.
class TitleState : public OrbState {
    RT_CLASS(TitleState);

public:
    // The player's volume hotkeys, kept here while the engine's lists may be emptied.
    static rt::Ref<rt::Array> muteKeys;
    static rt::Ref<rt::Array> volumeDownKeys;
    static rt::Ref<rt::Array> volumeUpKeys;
};
