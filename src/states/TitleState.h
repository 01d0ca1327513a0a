#pragma once

#include "orb/OrbState.h"

// The title screen, the game's first state.
class TitleState : public OrbState {
    RT_CLASS(TitleState);
};
