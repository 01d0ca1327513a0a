/*
 * Shared base for a fighter: helpers that judge the state of the song, and moves that all go
 * through act. Fighters, groups and cameras are looked up by field name on the host each time they
 * are needed, so a replaced character is picked up by the next move. A move plays its animation,
 * shakes the camera if a strength is given, and then settles which fighter is drawn on top.
 * Derived classes supply the field names and decide which move answers which note.
 */
#include "states/stages/objects/FightHandler.h"

#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/OrbState.h"
#include "runtime/Array.h"
#include "runtime/Error.h"
#include "states/stages/StreetKit.h"

namespace {

rt::Ref<Character> fighterNamed(const char* field) {
    return rt::Ref<Character>(StreetKit::hostGet(field).as<Character>());
}

rt::Ref<OrbTypedSpriteGroup> groupNamed(const char* field) {
    return rt::Ref<OrbTypedSpriteGroup>(StreetKit::hostGet(field).as<OrbTypedSpriteGroup>());
}

// Puts `front`'s group after `back`'s in the current state's members by trading their slots.
void drawInFront(const char* front, const char* back) {
    // The groups are searched for in the current state's own member list, where a later slot is
    // drawn on top.
    const rt::Ref<OrbState> state = OrbG::get_state();
    const rt::Ref<OrbTypedSpriteGroup> frontGroup = groupNamed(front), backGroup = groupNamed(back);
    if (!state || !frontGroup || !backGroup) rt::throwNullReference();
    auto& members = state->members->items;
    // Compares by identity and gives -1 when the group is not a direct member of the state.
    const auto indexOf = [&](const OrbTypedSpriteGroup* g) -> int64_t {
        for (size_t i = 0; i < members.size(); ++i)
            if (members[i].as<OrbTypedSpriteGroup>() == g) return static_cast<int64_t>(i);
        return -1;
    };
    const int64_t frontAt = indexOf(frontGroup.get()), backAt = indexOf(backGroup.get());
    // Nothing to do if a group is not in the list or the order is already right. Without the last
    // test, a second call would undo the first.
    if (frontAt < 0 || backAt < 0 || frontAt > backAt) return;
    // With the front group at 4 and the back group at 7, they end at 7 and 4. Trading slots leaves
    // the members between them where they are.
    std::swap(members[static_cast<size_t>(frontAt)], members[static_cast<size_t>(backAt)]);
}

}  // namespace

// The camera field may be null; act then shakes the default game camera.
FightHandler::FightHandler(const char* fighter, const char* group, const char* otherGroup, const char* cameraField)
    : fighter_(fighter), group_(group), otherGroup_(otherGroup), cameraField_(cameraField) {}

// Flips before it answers, so calls alternate between the two suffixes. High and low punches share
// the flag: "punchHigh1" is followed by "punchLow2".
std::string FightHandler::doAlternate() {
    alternate = !alternate;
    return alternate ? "1" : "2";
}

bool FightHandler::isPlayerLowHealth() { return StreetKit::hostNumber("health") <= 0.6; }

// A note without a rating equals neither word and so does not count as poor.
bool FightHandler::wasNoteHitPoorly(const std::optional<std::string>& rating) {
    return rating == "bad" || rating == "shit";
}

// Reads the health as it stands and takes nothing off for the miss itself. In practice mode the
// answer is false.
bool FightHandler::willMissBeLethal() {
    return StreetKit::hostNumber("health") <= 0 && !StreetKit::hostFlag("practiceMode");
}

// Moving back is done by bringing the other fighter's group to the front, so both directions use
// the same trade.
void FightHandler::moveToBack() { drawInFront(otherGroup_, group_); }
void FightHandler::moveToFront() { drawInFront(group_, otherGroup_); }

// A shake of 0 skips the camera lookup altogether. The drawing order is settled on every call, so
// a fighter who attacked in front goes behind again with his next block, dodge or hit.
void FightHandler::act(const std::string& anim, bool force, double shake, double shakeSeconds, bool front) {
    rt::deref(fighterNamed(fighter_)).playAnim(anim, force);
    if (shake > 0) {
        const rt::Ref<OrbCamera> camera =
            cameraField_ ? rt::Ref<OrbCamera>(StreetKit::hostGet(cameraField_).as<OrbCamera>()) : OrbG::camera;
        rt::deref(camera).shake(shake, shakeSeconds);
    }
    if (front) moveToFront();
    else moveToBack();
}

// Takes a field name, so a handler can ask about either fighter and not just its own.
bool FightHandler::showing(const char* fighter, const char* anim) {
    return rt::deref(fighterNamed(fighter)).getAnimationName() == anim;
}

void FightHandler::playBlockAnim() { act("block", true, 0.002, 0.1, false); }
void FightHandler::playCringeAnim() { act("cringe", true, 0, 0, false); }
void FightHandler::playDodgeAnim() { act("dodge", true, 0, 0, false); }
void FightHandler::playFakeoutAnim() { act("fakeout", true, 0, 0, false); }
void FightHandler::playHitHighAnim() { act("hitHigh", true, 0.0025, 0.15, false); }
void FightHandler::playHitLowAnim() { act("hitLow", true, 0.0025, 0.15, false); }
// The idle is the one move here that does not force a restart.
void FightHandler::playIdleAnim() { act("idle", false, 0, 0, false); }
// The suffix is taken once per punch, so punches in a row differ in animation even when they come
// from the same note type.
void FightHandler::playPunchHighAnim() { act("punchHigh" + doAlternate(), true, 0, 0, true); }
void FightHandler::playPunchLowAnim() { act("punchLow" + doAlternate(), true, 0, 0, true); }
// Comes to the front already while winding up, ahead of the blow itself.
void FightHandler::playUppercutPrepAnim() { act("uppercutPrep", true, 0, 0, true); }

// These getters repeat the lookup on each read and hold no copy of their own.
rt::Ref<Character> FightHandler::get_boyfriend() { return fighterNamed("boyfriend"); }
rt::Ref<Character> FightHandler::get_dad() { return fighterNamed("dad"); }
rt::Ref<OrbTypedSpriteGroup> FightHandler::get_boyfriendGroup() { return groupNamed("boyfriendGroup"); }
rt::Ref<OrbTypedSpriteGroup> FightHandler::get_dadGroup() { return groupNamed("dadGroup"); }

RT_REFLECT(FightHandler, "states.stages.objects.FightHandler", rt::Object) {
    using C = FightHandler;
    r.field("cantUppercut", &C::cantUppercut);
    r.field("alternate", &C::alternate);
    r.property("boyfriend", &C::get_boyfriend);
    r.property("dad", &C::get_dad);
    r.property("boyfriendGroup", &C::get_boyfriendGroup);
    r.property("dadGroup", &C::get_dadGroup);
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
    r.method("playIdleAnim", &C::playIdleAnim);
    r.method("playPunchHighAnim", &C::playPunchHighAnim);
    r.method("playPunchLowAnim", &C::playPunchLowAnim);
    r.method("playUppercutPrepAnim", &C::playUppercutPrepAnim);
}
