#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "objects/Character.h"
#include "objects/Note.h"
#include "orb/group/OrbTypedSpriteGroup.h"

// What the two fight handlers of the fight stage share. They read the play state's fighters,
// groups, health and practice mode from the current state by name, afresh at every use.
class FightKit {
public:
    static rt::Ref<Character> character(const char* field);
    static rt::Ref<OrbTypedSpriteGroup> group(const char* field);
    // Health at most 0.6.
    static bool isPlayerLowHealth();
    // The judgement "bad" or "shit".
    static bool wasNoteHitPoorly(const std::optional<std::string>& rating);
    // Health at most 0 outside practice mode.
    static bool willMissBeLethal();
    // Flips the flag and gives "1" when it is now set, "2" when not.
    static std::string doAlternate(bool& alternate);
    // Puts `front`'s group after `back`'s in the current state's members by trading their two
    // slots; nothing when it is already after, or when either is not a member.
    static void drawInFront(const char* front, const char* back);
    // Plays the animation on the fighter, forced or not; an absent fighter raises the
    // null-reference error.
    static void play(const rt::Ref<Character>& fighter, const std::string& anim, bool force);
    // The fighter's current animation name is `anim`.
    static bool showing(const char* fighter, const char* anim);
};

// A fight handler's decision table: by note type, its move for a hit and its move for a miss
// (or an opponent note); a null move does nothing.
template <class Handler>
struct FightTable {
    using Move = void (Handler::*)();
    struct Reaction {
        Move hit, miss;
    };
    using Rows = std::unordered_map<std::string_view, Reaction>;

    // The move for the note's type; null for a null or unlisted type.
    static Move pick(const Rows& rows, const Note& note, bool hit) {
        if (!note.noteType) return nullptr;
        const auto found = rows.find(*note.noteType);
        if (found == rows.end()) return nullptr;
        return hit ? found->second.hit : found->second.miss;
    }
};
