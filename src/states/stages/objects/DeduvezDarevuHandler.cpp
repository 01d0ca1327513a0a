#include "states/stages/objects/DeduvezDarevuHandler.h"

#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/math/OrbRandom.h"
#include "states/stages/StreetKit.h"
#include "states/stages/objects/FightKit.h"

namespace {

using H = DeduvezDarevuHandler;
using Table = FightTable<H>;
using Move = Table::Move;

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
    if (wasNoteHitPoorly(hit.rating) && isPlayerLowHealth() && OrbG::random->float_(0, 100) < 30) {
        playUppercutPrepAnim();
    } else if (cantUppercut) {
        playPunchHighAnim();
    } else if (const Move move = Table::pick(reactions(), hit, true)) {
        (this->*move)();
    }
}

void DeduvezDarevuHandler::noteMiss(const rt::Ref<Note>& note) {
    const Note& missed = rt::deref(note);
    if (FightKit::showing("dad", "uppercutPrep")) {
        playUppercutAnim();
    } else if (willMissBeLethal()) {
        playPunchLowAnim();
    } else if (cantUppercut) {
        playPunchHighAnim();
    } else if (const Move move = Table::pick(reactions(), missed, false)) {
        (this->*move)();
    }
}

void DeduvezDarevuHandler::noteMissPress(int32_t) {
    if (willMissBeLethal()) playPunchLowAnim();
    else if (OrbG::random->float_(0, 100) < 50) playDodgeAnim();
    else playBlockAnim();
}

std::string DeduvezDarevuHandler::doAlternate() { return FightKit::doAlternate(alternate); }
bool DeduvezDarevuHandler::isPlayerLowHealth() { return FightKit::isPlayerLowHealth(); }
bool DeduvezDarevuHandler::wasNoteHitPoorly(const std::optional<std::string>& rating) {
    return FightKit::wasNoteHitPoorly(rating);
}
bool DeduvezDarevuHandler::willMissBeLethal() { return FightKit::willMissBeLethal(); }
void DeduvezDarevuHandler::moveToBack() { FightKit::drawInFront("boyfriendGroup", "dadGroup"); }
void DeduvezDarevuHandler::moveToFront() { FightKit::drawInFront("dadGroup", "boyfriendGroup"); }

void DeduvezDarevuHandler::act(const std::string& anim, bool force, double shake, double shakeSeconds, bool front) {
    FightKit::play(get_dad(), anim, force);
    if (shake > 0) rt::deref(rt::Ref<OrbCamera>(StreetKit::hostGet("camGame").as<OrbCamera>())).shake(shake, shakeSeconds);
    if (front) moveToFront();
    else moveToBack();
}

void DeduvezDarevuHandler::playBlockAnim() { act("block", true, 0.002, 0.1, false); }
void DeduvezDarevuHandler::playCringeAnim() { act("cringe", true, 0, 0, false); }
void DeduvezDarevuHandler::playDodgeAnim() { act("dodge", true, 0, 0, false); }
void DeduvezDarevuHandler::playFakeoutAnim() { act("fakeout", true, 0, 0, false); }
void DeduvezDarevuHandler::playHitHighAnim() { act("hitHigh", true, 0.0025, 0.15, false); }
void DeduvezDarevuHandler::playHitLowAnim() { act("hitLow", true, 0.0025, 0.15, false); }
void DeduvezDarevuHandler::playSpinAnim() { act("hitSpin", true, 0.0025, 0.15, false); }
void DeduvezDarevuHandler::playIdleAnim() { act("idle", false, 0, 0, false); }
void DeduvezDarevuHandler::playPissedAnim() { act("pissed", true, 0, 0, false); }
void DeduvezDarevuHandler::playPunchHighAnim() { act("punchHigh" + doAlternate(), true, 0, 0, true); }
void DeduvezDarevuHandler::playPunchLowAnim() { act("punchLow" + doAlternate(), true, 0, 0, true); }
void DeduvezDarevuHandler::playUppercutPrepAnim() { act("uppercutPrep", true, 0, 0, true); }
void DeduvezDarevuHandler::playUppercutAnim() { act("uppercut", true, 0, 0, true); }
void DeduvezDarevuHandler::playUppercutHitAnim() { act("uppercutHit", true, 0, 0, false); }

void DeduvezDarevuHandler::playPissedConditionalAnim() {
    if (FightKit::showing("dad", "cringe")) playPissedAnim();
    else playIdleAnim();
}

rt::Ref<Character> DeduvezDarevuHandler::get_boyfriend() { return FightKit::character("boyfriend"); }
rt::Ref<Character> DeduvezDarevuHandler::get_dad() { return FightKit::character("dad"); }
rt::Ref<OrbTypedSpriteGroup> DeduvezDarevuHandler::get_boyfriendGroup() { return FightKit::group("boyfriendGroup"); }
rt::Ref<OrbTypedSpriteGroup> DeduvezDarevuHandler::get_dadGroup() { return FightKit::group("dadGroup"); }

RT_REFLECT(DeduvezDarevuHandler, "states.stages.objects.DeduvezDarevuHandler", rt::Object) {
    using C = DeduvezDarevuHandler;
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
    r.method("moveToBack", &C::moveToBack);
    r.method("moveToFront", &C::moveToFront);
    r.method("playBlockAnim", &C::playBlockAnim);
    r.method("playCringeAnim", &C::playCringeAnim);
    r.method("playDodgeAnim", &C::playDodgeAnim);
    r.method("playFakeoutAnim", &C::playFakeoutAnim);
    r.method("playHitHighAnim", &C::playHitHighAnim);
    r.method("playHitLowAnim", &C::playHitLowAnim);
    r.method("playSpinAnim", &C::playSpinAnim);
    r.method("playIdleAnim", &C::playIdleAnim);
    r.method("playPissedAnim", &C::playPissedAnim);
    r.method("playPissedConditionalAnim", &C::playPissedConditionalAnim);
    r.method("playPunchHighAnim", &C::playPunchHighAnim);
    r.method("playPunchLowAnim", &C::playPunchLowAnim);
    r.method("playUppercutPrepAnim", &C::playUppercutPrepAnim);
    r.method("playUppercutAnim", &C::playUppercutAnim);
    r.method("playUppercutHitAnim", &C::playUppercutHitAnim);
}
