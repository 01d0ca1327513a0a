#pragma once

#include <cstdint>

#include "states/stages/objects/FightHandler.h"

// The player's side of the fight stage: turns every note result into one animation of the play
// state's `boyfriend`, coordinated with the opponent's uppercuts through the opponent's current
// animation, with shakes of the default camera and the fighters' groups traded in the drawing
// order. A missed uppercut preparation sets `cantUppercut`: the next hit becomes a block, misses
// until then high hits taken.
class ViraDarevuHandler : public FightHandler {
    RT_CLASS(ViraDarevuHandler);

public:
    ViraDarevuHandler() : FightHandler("boyfriend", "boyfriendGroup", "dadGroup", nullptr) {}

    void noteHit(const rt::Ref<Note>& note);
    void noteMiss(const rt::Ref<Note>& note);
    void noteMissPress(int32_t direction);
    bool isDeduvezInUppercut();
    bool isDeduvezPreppingUppercut();
    void moveViraToBack() { moveToBack(); }
    void moveViraToFront() { moveToFront(); }

    void playHitSpinAnim();
    void playTauntAnim();
    void playTauntConditionalAnim();
    // With the camera shake only when the uppercut lands.
    void playUppercutAnim(bool hit);
    void playUppercutHitAnim();

    // Decision-table moves with a flag or an argument of their own.
    void punchHighBlockingUppercut();
    void uppercutLanded() { playUppercutAnim(true); }
    void uppercutMissed() { playUppercutAnim(false); }
};
