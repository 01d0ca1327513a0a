#pragma once

#include <cstdint>
#include <string>

#include "objects/Character.h"
#include "objects/Note.h"
#include "orb/group/OrbTypedSpriteGroup.h"

// The opponent's side of the fight stage: turns every note result into one animation of the
// play state's `dad`, from the note's type, the hit's judgement, the player's health and the
// opponent's current animation, with camera shakes and the two fighters' groups traded in the
// drawing order.
class DeduvezDarevuHandler : public rt::Object {
    RT_CLASS(DeduvezDarevuHandler);

public:
    // While set, hits and non-lethal misses punch high; only scripts change it.
    bool cantUppercut = false;
    // Picks the punch variant "1" or "2"; flips on every punch.
    bool alternate = false;

    void noteHit(const rt::Ref<Note>& note);
    // A player note missed, or an opponent note played.
    void noteMiss(const rt::Ref<Note>& note);
    void noteMissPress(int32_t direction);
    std::string doAlternate();
    bool isPlayerLowHealth();
    bool wasNoteHitPoorly(const std::optional<std::string>& rating);
    bool willMissBeLethal();
    void moveToBack();
    void moveToFront();

    void playBlockAnim();
    void playCringeAnim();
    void playDodgeAnim();
    void playFakeoutAnim();
    void playHitHighAnim();
    void playHitLowAnim();
    void playSpinAnim();
    void playIdleAnim();
    void playPissedAnim();
    void playPissedConditionalAnim();
    void playPunchHighAnim();
    void playPunchLowAnim();
    void playUppercutPrepAnim();
    void playUppercutAnim();
    void playUppercutHitAnim();

    rt::Ref<Character> get_boyfriend();
    rt::Ref<Character> get_dad();
    rt::Ref<OrbTypedSpriteGroup> get_boyfriendGroup();
    rt::Ref<OrbTypedSpriteGroup> get_dadGroup();

private:
    // Plays on `dad`, shakes the play state's game camera when `shake` is positive, then moves
    // the opponent to the front or the back.
    void act(const std::string& anim, bool force, double shake, double shakeSeconds, bool front);
};
