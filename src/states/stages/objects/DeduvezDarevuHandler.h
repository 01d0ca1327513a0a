#pragma once

#include <cstdint>

#include "states/stages/objects/FightHandler.h"

// The opponent's side of the fight stage: turns every note result into one animation of the
// play state's `dad`, from the note's type, the hit's judgement, the player's health and the
// opponent's current animation, with shakes of the game camera and the two fighters' groups
// traded in the drawing order. While `cantUppercut` is set, hits and non-lethal misses punch
// high.
class DeduvezDarevuHandler : public FightHandler {
    RT_CLASS(DeduvezDarevuHandler);

public:
    DeduvezDarevuHandler() : FightHandler("dad", "dadGroup", "boyfriendGroup", "camGame") {}

    void noteHit(const rt::Ref<Note>& note);
    // A player note missed, or an opponent note played.
    void noteMiss(const rt::Ref<Note>& note);
    void noteMissPress(int32_t direction);

    void playSpinAnim();
    void playPissedAnim();
    void playPissedConditionalAnim();
    void playUppercutAnim();
    void playUppercutHitAnim();
};
