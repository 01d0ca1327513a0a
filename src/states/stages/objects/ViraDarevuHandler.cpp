#include "states/stages/objects/ViraDarevuHandler.h"

#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "states/stages/objects/FightKit.h"

namespace {

using H = ViraDarevuHandler;
using Table = FightTable<H>;
using Move = Table::Move;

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
    if (wasNoteHitPoorly(hit.rating) && isPlayerLowHealth() && isDeduvezPreppingUppercut()) {
        playPunchHighAnim();
    } else if (cantUppercut) {
        playBlockAnim();
        cantUppercut = false;
    } else if (const Move move = Table::pick(reactions(), hit, true)) {
        (this->*move)();
    }
}

void ViraDarevuHandler::noteMiss(const rt::Ref<Note>& note) {
    const Note& missed = rt::deref(note);
    if (isDeduvezInUppercut()) {
        playUppercutHitAnim();
    } else if (willMissBeLethal()) {
        playHitLowAnim();
    } else if (cantUppercut) {
        playHitHighAnim();
    } else if (const Move move = Table::pick(reactions(), missed, false)) {
        (this->*move)();
    }
}

void ViraDarevuHandler::noteMissPress(int32_t) {
    if (willMissBeLethal()) playHitLowAnim();
    else playPunchHighAnim();
}

std::string ViraDarevuHandler::doAlternate() { return FightKit::doAlternate(alternate); }
bool ViraDarevuHandler::isPlayerLowHealth() { return FightKit::isPlayerLowHealth(); }
bool ViraDarevuHandler::wasNoteHitPoorly(const std::optional<std::string>& rating) {
    return FightKit::wasNoteHitPoorly(rating);
}
bool ViraDarevuHandler::willMissBeLethal() { return FightKit::willMissBeLethal(); }
bool ViraDarevuHandler::isDeduvezInUppercut() {
    return FightKit::showing("dad", "uppercut") || FightKit::showing("dad", "uppercut-hold");
}
bool ViraDarevuHandler::isDeduvezPreppingUppercut() { return FightKit::showing("dad", "uppercutPrep"); }
void ViraDarevuHandler::moveToBack() { FightKit::drawInFront("dadGroup", "boyfriendGroup"); }
void ViraDarevuHandler::moveToFront() { FightKit::drawInFront("boyfriendGroup", "dadGroup"); }

void ViraDarevuHandler::act(const std::string& anim, bool force, double shake, double shakeSeconds, bool front) {
    FightKit::play(get_boyfriend(), anim, force);
    if (shake > 0) rt::deref(OrbG::camera).shake(shake, shakeSeconds);
    if (front) moveToFront();
    else moveToBack();
}

void ViraDarevuHandler::playBlockAnim() { act("block", true, 0.002, 0.1, false); }
void ViraDarevuHandler::playCringeAnim() { act("cringe", true, 0, 0, false); }
void ViraDarevuHandler::playDodgeAnim() { act("dodge", true, 0, 0, false); }
void ViraDarevuHandler::playFakeoutAnim() { act("fakeout", true, 0, 0, false); }
void ViraDarevuHandler::playHitHighAnim() { act("hitHigh", true, 0.0025, 0.15, false); }
void ViraDarevuHandler::playHitLowAnim() { act("hitLow", true, 0.0025, 0.15, false); }
void ViraDarevuHandler::playHitSpinAnim() { act("hitSpin", true, 0.0025, 0.15, false); }
void ViraDarevuHandler::playIdleAnim() { act("idle", false, 0, 0, false); }
void ViraDarevuHandler::playTauntAnim() { act("taunt", true, 0, 0, false); }
void ViraDarevuHandler::playPunchHighAnim() { act("punchHigh" + doAlternate(), true, 0, 0, true); }
void ViraDarevuHandler::playPunchLowAnim() { act("punchLow" + doAlternate(), true, 0, 0, true); }
void ViraDarevuHandler::playUppercutPrepAnim() { act("uppercutPrep", true, 0, 0, true); }
void ViraDarevuHandler::playUppercutAnim(bool hit) { act("uppercut", true, hit ? 0.005 : 0, 0.25, true); }
void ViraDarevuHandler::playUppercutHitAnim() { act("uppercutHit", true, 0.005, 0.25, false); }

void ViraDarevuHandler::playTauntConditionalAnim() {
    if (FightKit::showing("boyfriend", "fakeout")) playTauntAnim();
    else playIdleAnim();
}

void ViraDarevuHandler::punchHighBlockingUppercut() {
    playPunchHighAnim();
    cantUppercut = true;
}

rt::Ref<Character> ViraDarevuHandler::get_boyfriend() { return FightKit::character("boyfriend"); }
rt::Ref<Character> ViraDarevuHandler::get_dad() { return FightKit::character("dad"); }
rt::Ref<OrbTypedSpriteGroup> ViraDarevuHandler::get_boyfriendGroup() { return FightKit::group("boyfriendGroup"); }
rt::Ref<OrbTypedSpriteGroup> ViraDarevuHandler::get_dadGroup() { return FightKit::group("dadGroup"); }

RT_REFLECT(ViraDarevuHandler, "states.stages.objects.ViraDarevuHandler", rt::Object) {
    using C = ViraDarevuHandler;
    r.construct([](rt::Args) { return rt::make<C>(); });
    r.field("cantUppercut", &C::cantUppercut);
    r.field("alternate", &C::alternate);
    r.property("boyfriend", &C::get_boyfriend);
    r.property("dad", &C::get_dad);
    r.property("boyfriendGroup", &C::get_boyfriendGroup);
    r.property("dadGroup", &C::get_dadGroup);
    r.method("noteHit", &C::noteHit);
    r.method("noteMiss", &C::noteMiss);
    r.method("noteMissPress", &C::noteMissPress);
    r.method("doAlternate", &C::doAlternate);
    r.method("isPlayerLowHealth", &C::isPlayerLowHealth);
    r.method("wasNoteHitPoorly", &C::wasNoteHitPoorly);
    r.method("willMissBeLethal", &C::willMissBeLethal);
    r.method("isDeduvezInUppercut", &C::isDeduvezInUppercut);
    r.method("isDeduvezPreppingUppercut", &C::isDeduvezPreppingUppercut);
    r.method("moveToBack", &C::moveToBack);
    r.method("moveToFront", &C::moveToFront);
    r.method("moveViraToBack", &C::moveViraToBack);
    r.method("moveViraToFront", &C::moveViraToFront);
    r.method("playBlockAnim", &C::playBlockAnim);
    r.method("playCringeAnim", &C::playCringeAnim);
    r.method("playDodgeAnim", &C::playDodgeAnim);
    r.method("playFakeoutAnim", &C::playFakeoutAnim);
    r.method("playHitHighAnim", &C::playHitHighAnim);
    r.method("playHitLowAnim", &C::playHitLowAnim);
    r.method("playHitSpinAnim", &C::playHitSpinAnim);
    r.method("playIdleAnim", &C::playIdleAnim);
    r.method("playTauntAnim", &C::playTauntAnim);
    r.method("playTauntConditionalAnim", &C::playTauntConditionalAnim);
    r.method("playPunchHighAnim", &C::playPunchHighAnim);
    r.method("playPunchLowAnim", &C::playPunchLowAnim);
    r.method("playUppercutPrepAnim", &C::playUppercutPrepAnim);
    r.method("playUppercutAnim", &C::playUppercutAnim);
    r.method("playUppercutHitAnim", &C::playUppercutHitAnim);
}
