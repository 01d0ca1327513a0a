#pragma once

#include "backend/BaseStage.h"
#include "objects/BGSprite.h"

// The haunted house: random lightning strikes (thunder, scared characters, zoom bump, white flash)
// and, in story mode before "phantom", a short lightning scene in place of the countdown.
class Spooky : public BaseStage {
    RT_CLASS(Spooky);

public:
    rt::Ref<BGSprite> halloweenBG;
    rt::Ref<BGSprite> halloweenWhite;
    // The beat of the last strike and the beats that must pass after it before the next.
    int32_t lightningStrikeBeat = 0;
    int32_t lightningOffset = 8;

    void create() override;
    void createPost() override;
    void beatHit() override;

    void lightningStrikeShit();
    void phantomCutscene();
};
