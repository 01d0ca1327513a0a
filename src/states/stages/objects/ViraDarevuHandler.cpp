/*
 * Turns note events into moves of the player's fighter. noteHit and noteMiss first test the
 * situations that outrank the note, such as an uppercut or a lethal miss, and only then look up
 * its type in a table of member functions. cantUppercut carries over between calls: a missed
 * uppercut preparation sets it, and a later hit can answer with a block and clear it.
 */
#include "states/stages/objects/ViraDarevuHandler.h"

namespace {

using H = ViraDarevuHandler;
using Table = FightTable<H>;
using Move = Table::Move;

// Built on the first call and shared afterwards. The keys are views of string literals, which live
// as long as the program; a key made from a temporary string would dangle. In each row the first
// move answers a hit and the second a miss.
const Table::Rows& reactions() {
    static const Table::Rows table = {
        {"weekend-1-punchlow", {&H::playPunchLowAnim, &H::playHitLowAnim}},
        {"weekend-1-punchlowblocked", {&H::playPunchLowAnim, &H::playHitLowAnim}},
        {"weekend-1-punchlowdodged", {&H::playPunchLowAnim, &H::playHitLowAnim}},
        {"weekend-1-punchlowspin", {&H::playPunchLowAnim, &H::playHitSpinAnim}},
        {"weekend-1-punchhigh", {&H::playPunchHighAnim, &H::playHitHighAnim}},
        {"weekend-1-punchhighblocked", {&H::playPunchHighAnim, &H::playHitHighAnim}},
        {"weekend-1-punchhighdodged", {&H::playPunchHighAnim, &H::playHitHighAnim}},
        {"weekend-1-punchhighspin", {&H::playPunchHighAnim, &H::playHitSpinAnim}},
        {"weekend-1-blockhigh", {&H::playBlockAnim, &H::playHitHighAnim}},
        {"weekend-1-blocklow", {&H::playBlockAnim, &H::playHitLowAnim}},
        {"weekend-1-blockspin", {&H::playBlockAnim, &H::playHitSpinAnim}},
        {"weekend-1-dodgehigh", {&H::playDodgeAnim, &H::playHitHighAnim}},
        {"weekend-1-dodgelow", {&H::playDodgeAnim, &H::playHitLowAnim}},
        {"weekend-1-dodgespin", {&H::playDodgeAnim, &H::playHitSpinAnim}},
        {"weekend-1-hithigh", {&H::playHitHighAnim, &H::playHitHighAnim}},
        {"weekend-1-hitlow", {&H::playHitLowAnim, &H::playHitLowAnim}},
        {"weekend-1-hitspin", {&H::playHitSpinAnim, &H::playHitSpinAnim}},
        {"weekend-1-picouppercutprep", {&H::playUppercutPrepAnim, &H::punchHighBlockingUppercut}},
        {"weekend-1-picouppercut", {&H::uppercutLanded, &H::uppercutMissed}},
        {"weekend-1-deduvezuppercutprep", {&H::playIdleAnim, &H::playIdleAnim}},
        {"weekend-1-deduvezuppercut", {&H::playUppercutHitAnim, &H::playUppercutHitAnim}},
        {"weekend-1-idle", {&H::playIdleAnim, &H::playIdleAnim}},
        {"weekend-1-fakeout", {&H::playFakeoutAnim, &H::playHitHighAnim}},
        {"weekend-1-taunt", {&H::playTauntConditionalAnim, &H::playTauntConditionalAnim}},
        {"weekend-1-tauntforce", {&H::playTauntAnim, &H::playTauntAnim}},
        {"weekend-1-reversefakeout", {&H::playIdleAnim, &H::playIdleAnim}},
    };
    return table;
}

}  // namespace

void ViraDarevuHandler::noteHit(const rt::Ref<Note>& note) {
    const Note& hit = rt::deref(note);
    // Comes before the flag and the table: a "bad" hit at health 0.5 while the opponent shows
    // "uppercutPrep" gives a high punch whatever the note's type, and leaves cantUppercut as it
    // was.
    if (wasNoteHitPoorly(hit.rating) && isPlayerLowHealth() && isDeduvezPreppingUppercut()) {
        playPunchHighAnim();
    } else if (cantUppercut) {
        playBlockAnim();
        // The block uses up the flag, so later hits go by the table again.
        cantUppercut = false;
    } else if (const Move move = Table::pick(reactions(), hit, true)) {
        (this->*move)();
    }
}

void ViraDarevuHandler::noteMiss(const rt::Ref<Note>& note) {
    const Note& missed = rt::deref(note);
    // The order settles overlaps: if the opponent is in his uppercut and the miss is also lethal,
    // "uppercutHit" plays and not "hitLow".
    if (isDeduvezInUppercut()) {
        playUppercutHitAnim();
    } else if (willMissBeLethal()) {
        playHitLowAnim();
    } else if (cantUppercut) {
        // Unlike a hit, a miss leaves the flag set, so the next miss can end here too.
        playHitHighAnim();
    } else if (const Move move = Table::pick(reactions(), missed, false)) {
        (this->*move)();
    }
}

// There is no note and so no type to look up; cantUppercut is not consulted either.
void ViraDarevuHandler::noteMissPress(int32_t) {
    if (willMissBeLethal()) playHitLowAnim();
    else playPunchHighAnim();
}

bool ViraDarevuHandler::isDeduvezInUppercut() {
    // The held pose counts as part of the uppercut, so a miss during it still plays "uppercutHit".
    return showing("dad", "uppercut") || showing("dad", "uppercut-hold");
}
bool ViraDarevuHandler::isDeduvezPreppingUppercut() { return showing("dad", "uppercutPrep"); }

// The last argument sets the drawing order: of these four moves only the uppercut brings the
// fighter to the front.
void ViraDarevuHandler::playHitSpinAnim() { act("hitSpin", true, 0.0025, 0.15, false); }
void ViraDarevuHandler::playTauntAnim() { act("taunt", true, 0, 0, false); }
// Without a hit the strength is 0, so the camera stays still and the 0.25 s has no effect.
void ViraDarevuHandler::playUppercutAnim(bool hit) { act("uppercut", true, hit ? 0.005 : 0, 0.25, true); }
void ViraDarevuHandler::playUppercutHitAnim() { act("uppercutHit", true, 0.005, 0.25, false); }

void ViraDarevuHandler::playTauntConditionalAnim() {
    // The taunt plays only while the fighter still shows his fakeout; the "weekend-1-tauntforce"
    // row calls playTauntAnim directly and skips this test.
    if (showing("boyfriend", "fakeout")) playTauntAnim();
    else playIdleAnim();
}

// The answer to a missed "weekend-1-picouppercutprep". The flag set here then overrides the table:
// the next ordinary hit becomes a block, and a miss that is neither lethal nor under an uppercut
// becomes a high hit.
void ViraDarevuHandler::punchHighBlockingUppercut() {
    playPunchHighAnim();
    cantUppercut = true;
}

RT_REFLECT(ViraDarevuHandler, "states.stages.objects.ViraDarevuHandler", FightHandler) {
    using C = ViraDarevuHandler;
    r.construct([](rt::Args) { return rt::make<C>(); });
    r.method("noteHit", &C::noteHit);
    r.method("noteMiss", &C::noteMiss);
    r.method("noteMissPress", &C::noteMissPress);
    r.method("isDeduvezInUppercut", &C::isDeduvezInUppercut);
    r.method("isDeduvezPreppingUppercut", &C::isDeduvezPreppingUppercut);
    r.method("moveViraToBack", &C::moveViraToBack);
    r.method("moveViraToFront", &C::moveViraToFront);
    r.method("playHitSpinAnim", &C::playHitSpinAnim);
    r.method("playTauntAnim", &C::playTauntAnim);
    r.method("playTauntConditionalAnim", &C::playTauntConditionalAnim);
    r.method("playUppercutAnim", &C::playUppercutAnim);
    r.method("playUppercutHitAnim", &C::playUppercutHitAnim);
}
