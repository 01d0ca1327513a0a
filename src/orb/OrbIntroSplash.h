#pragma once

#include "orb/system/OrbSplash.h"

// The splash the game object shows once, at its first reset, before the initial state. Leaving
// it starts the game, so the switch to the initial state fires the game-start signals.
class OrbIntroSplash : public OrbSplash {
    RT_CLASS(OrbIntroSplash);

public:
    explicit OrbIntroSplash(NextState nextState = {});

    void startOutro(const rt::Value& onOutroComplete) override;
};
