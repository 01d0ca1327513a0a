/*
 * Reads the running play state by field name and acts on what it finds, keeping no state of its
 * own. The typed lookups supply the fighters and groups that the drawing-order swap and the
 * animation check work on, while the flag that doAlternate flips belongs to the caller.
 */
#include "states/stages/objects/FightKit.h"

#include "orb/OrbG.h"
#include "orb/OrbState.h"
#include "runtime/Array.h"
#include "runtime/Error.h"
#include "states/stages/StreetKit.h"

rt::Ref<Character> FightKit::character(const char* field) {
    return rt::Ref<Character>(StreetKit::hostGet(field).as<Character>());
}

rt::Ref<OrbTypedSpriteGroup> FightKit::group(const char* field) {
    return rt::Ref<OrbTypedSpriteGroup>(StreetKit::hostGet(field).as<OrbTypedSpriteGroup>());
}

bool FightKit::isPlayerLowHealth() { return StreetKit::hostNumber("health") <= 0.6; }

bool FightKit::wasNoteHitPoorly(const std::optional<std::string>& rating) {
    return rating == "bad" || rating == "shit";
}

bool FightKit::willMissBeLethal() {
    return StreetKit::hostNumber("health") <= 0 && !StreetKit::hostFlag("practiceMode");
}

std::string FightKit::doAlternate(bool& alternate) {
    alternate = !alternate;
    return alternate ? "1" : "2";
}

void FightKit::drawInFront(const char* front, const char* back) {
    const rt::Ref<OrbState> state = OrbG::get_state();
    const rt::Ref<OrbTypedSpriteGroup> frontGroup = group(front), backGroup = group(back);
    // A missing state or group raises the error, whereas a group that exists but is not a member
    // only ends the call at the index test below.
    if (!state || !frontGroup || !backGroup) rt::throwNullReference();
    std::vector<rt::Value>& members = state->members->items;
    const auto indexOf = [&](const OrbTypedSpriteGroup* g) -> int64_t {
        for (size_t i = 0; i < members.size(); ++i)
            if (members[i].as<OrbTypedSpriteGroup>() == g) return static_cast<int64_t>(i);
        return -1;
    };
    const int64_t frontAt = indexOf(frontGroup.get()), backAt = indexOf(backGroup.get());
    // With front at slot 2 and back at 5 the two trade places and slots 3 and 4 keep theirs; with
    // front at 5 and back at 2 nothing moves.
    if (frontAt < 0 || backAt < 0 || frontAt > backAt) return;
    std::swap(members[static_cast<size_t>(frontAt)], members[static_cast<size_t>(backAt)]);
}

void FightKit::play(const rt::Ref<Character>& fighter, const std::string& anim, bool force) {
    rt::deref(fighter).playAnim(anim, force);
}

bool FightKit::showing(const char* fighter, const char* anim) {
    return rt::deref(character(fighter)).getAnimationName() == anim;
}
