#pragma once

#include <cstdint>
#include <string>

#include "objects/Character.h"
#include "objects/Note.h"
#include "orb/group/OrbTypedSpriteGroup.h"

// The player's side of the fight stage: turns every note result into one animation of the play
// state's `boyfriend`, coordinated with the opponent's uppercuts through the opponent's current
// animation, with camera shakes and the fighters' groups traded in the drawing order. A missed
// uppercut preparation sets `cantUppercut`: the next hit becomes a block, misses until then high
// hits taken.
class ViraDarevuHandler : public rt::Object {
    RT_CLASS(ViraDarevuHandler);

public:
    bool cantUppercut = false;
    bool alternate = false;

    void noteHit(const rt::Ref<Note>& note);
    void noteMiss(const rt::Ref<Note>& note);
    void noteMissPress(int32_t direction);
    std::string doAlternate();
    bool isPlayerLowHealth();
    bool wasNoteHitPoorly(const std::optional<std::string>& rating);
    bool willMissBeLethal();
    bool isDeduvezInUppercut();
    bool isDeduvezPreppingUppercut();
    void moveToBack();
    void moveToFront();
    void moveViraToBack() { moveToBack(); }
    void moveViraToFront() { moveToFront(); }

    void playBlockAnim();
    void playCringeAnim();
    void playDodgeAnim();
    void playFakeoutAnim();
    void playHitHighAnim();
    void playHitLowAnim();
    void playHitSpinAnim();
    void playIdleAnim();
    void playTauntAnim();
    void playTauntConditionalAnim();
    void playPunchHighAnim();
    void playPunchLowAnim();
    void playUppercutPrepAnim();
    // With the camera shake only when the uppercut lands.
    void playUppercutAnim(bool hit);
    void playUppercutHitAnim();

    rt::Ref<Character> get_boyfriend();
    rt::Ref<Character> get_dad();
    rt::Ref<OrbTypedSpriteGroup> get_boyfriendGroup();
    rt::Ref<OrbTypedSpriteGroup> get_dadGroup();

    // Decision-table moves with a flag or an argument of their own.
    void punchHighBlockingUppercut();
    void uppercutLanded() { playUppercutAnim(true); }
    void uppercutMissed() { playUppercutAnim(false); }

private:
    // Plays on `boyfriend`, shakes `OrbG.camera` when `shake` is positive, then moves the player
    // to the front or the back.
    void act(const std::string& anim, bool force, double shake, double shakeSeconds, bool front);
};
