#pragma once

#include "orb/input/OrbKeyManager.h"

// The engine's keyboard manager, `OrbG.keys`.
class OrbKeyboard : public OrbKeyManager {
    RT_CLASS(OrbKeyboard);
};
