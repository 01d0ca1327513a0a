/*
 * Chooses the opponent's answer to each note result. Special cases are tested first, from health,
 * rating and the animation now showing; what is left is looked up by note type in a table of
 * moves. The chosen move goes through act in the base class, which plays the animation, shakes the
 * camera if asked and reorders the two fighters. The current animation serves as memory between
 * notes: a prepared uppercut is thrown at the next miss.
 */
#include "states/stages/objects/DeduvezDarevuHandler.h"

#include "orb/OrbG.h"
#include "orb/math/OrbRandom.h"

namespace {

using H = DeduvezDarevuHandler;
using Table = FightTable<H>;
using Move = Table::Move;

// In each row the first move answers a hit and the second a miss. A hit
// "weekend-1-punchhighblocked" makes the opponent block, a missed one makes him punch high. The
// table is built once, at the first call.
const Table::Rows& reactions() {
    static const Table::Rows table = {
        {"weekend-1-punchlow", {&H::playHitLowAnim, &H::playPunchLowAnim}},
        {"weekend-1-punchlowblocked", {&H::playBlockAnim, &H::playPunchLowAnim}},
        {"weekend-1-punchlowdodged", {&H::playDodgeAnim, &H::playPunchLowAnim}},
        {"weekend-1-punchlowspin", {&H::playSpinAnim, &H::playPunchLowAnim}},
        {"weekend-1-punchhigh", {&H::playHitHighAnim, &H::playPunchHighAnim}},
        {"weekend-1-punchhighblocked", {&H::playBlockAnim, &H::playPunchHighAnim}},
        {"weekend-1-punchhighdodged", {&H::playDodgeAnim, &H::playPunchHighAnim}},
        {"weekend-1-punchhighspin", {&H::playSpinAnim, &H::playPunchHighAnim}},
        {"weekend-1-blockhigh", {&H::playPunchHighAnim, &H::playPunchHighAnim}},
        {"weekend-1-blocklow", {&H::playPunchLowAnim, &H::playPunchLowAnim}},
        {"weekend-1-blockspin", {&H::playPunchHighAnim, &H::playPunchHighAnim}},
        {"weekend-1-dodgehigh", {&H::playPunchHighAnim, &H::playPunchHighAnim}},
        {"weekend-1-dodgelow", {&H::playPunchLowAnim, &H::playPunchLowAnim}},
        {"weekend-1-dodgespin", {&H::playPunchHighAnim, &H::playPunchHighAnim}},
        {"weekend-1-hithigh", {&H::playPunchHighAnim, &H::playPunchHighAnim}},
        {"weekend-1-hitlow", {&H::playPunchLowAnim, &H::playPunchLowAnim}},
        {"weekend-1-hitspin", {&H::playPunchHighAnim, &H::playPunchHighAnim}},
        {"weekend-1-picouppercutprep", {nullptr, &H::playHitHighAnim}},
        {"weekend-1-picouppercut", {&H::playUppercutHitAnim, &H::playDodgeAnim}},
        {"weekend-1-deduvezuppercutprep", {&H::playUppercutPrepAnim, &H::playUppercutPrepAnim}},
        {"weekend-1-deduvezuppercut", {&H::playUppercutAnim, &H::playUppercutAnim}},
        {"weekend-1-idle", {&H::playIdleAnim, &H::playIdleAnim}},
        {"weekend-1-fakeout", {&H::playCringeAnim, &H::playCringeAnim}},
        {"weekend-1-taunt", {&H::playPissedConditionalAnim, &H::playPissedConditionalAnim}},
        {"weekend-1-tauntforce", {&H::playPissedAnim, &H::playPissedAnim}},
        {"weekend-1-reversefakeout", {&H::playFakeoutAnim, &H::playFakeoutAnim}},
    };
    return table;
}

}  // namespace

void DeduvezDarevuHandler::noteHit(const rt::Ref<Note>& note) {
    const Note& hit = rt::deref(note);
    // Three conditions have to hold: a poor rating, low health and a 30 in 100 chance. The random
    // number is drawn last, so it is used up only when the other two are met.
    if (wasNoteHitPoorly(hit.rating) && isPlayerLowHealth() && OrbG::random->float_(0, 100) < 30) {
        playUppercutPrepAnim();
    } else if (cantUppercut) {
        playPunchHighAnim();
    } else if (const Move move = Table::pick(reactions(), hit, true)) {
        (this->*move)();
    }
}

// The order is the priority: a prepared uppercut is finished before health is even looked at, then
// comes the punch for a lethal miss, and the table is reached last.
void DeduvezDarevuHandler::noteMiss(const rt::Ref<Note>& note) {
    const Note& missed = rt::deref(note);
    if (showing("dad", "uppercutPrep")) {
        playUppercutAnim();
    } else if (willMissBeLethal()) {
        playPunchLowAnim();
    } else if (cantUppercut) {
        playPunchHighAnim();
    } else if (const Move move = Table::pick(reactions(), missed, false)) {
        (this->*move)();
    }
}

// A key press without a note has no type to look up, so the answer is the low punch when lethal
// and otherwise an even chance of dodge or block. The direction is not used.
void DeduvezDarevuHandler::noteMissPress(int32_t) {
    if (willMissBeLethal()) playPunchLowAnim();
    else if (OrbG::random->float_(0, 100) < 50) playDodgeAnim();
    else playBlockAnim();
}

// The arguments are animation, forced restart, shake strength, shake seconds and whether to come
// to the front. The uppercut is the one of these four that does.
void DeduvezDarevuHandler::playSpinAnim() { act("hitSpin", true, 0.0025, 0.15, false); }
void DeduvezDarevuHandler::playPissedAnim() { act("pissed", true, 0, 0, false); }
void DeduvezDarevuHandler::playUppercutAnim() { act("uppercut", true, 0, 0, true); }
void DeduvezDarevuHandler::playUppercutHitAnim() { act("uppercutHit", true, 0, 0, false); }

// The taunt works only while the "cringe" from a fakeout is still showing; at other times the
// opponent just goes idle.
void DeduvezDarevuHandler::playPissedConditionalAnim() {
    if (showing("dad", "cringe")) playPissedAnim();
    else playIdleAnim();
}

RT_REFLECT(DeduvezDarevuHandler, "states.stages.objects.DeduvezDarevuHandler", FightHandler) {
    using C = DeduvezDarevuHandler;
    r.construct([](rt::Args) { return rt::make<C>(); });
    r.method("noteHit", &C::noteHit);
    r.method("noteMiss", &C::noteMiss);
    r.method("noteMissPress", &C::noteMissPress);
    r.method("playSpinAnim", &C::playSpinAnim);
    r.method("playPissedAnim", &C::playPissedAnim);
    r.method("playPissedConditionalAnim", &C::playPissedConditionalAnim);
    r.method("playUppercutAnim", &C::playUppercutAnim);
    r.method("playUppercutHitAnim", &C::playUppercutHitAnim);
}
