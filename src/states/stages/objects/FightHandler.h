#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "objects/Character.h"
#include "objects/Note.h"
#include "orb/group/OrbTypedSpriteGroup.h"

// What the two fight handlers of the fight stage share: the flags, the reads of the play
// state's fighters, groups, health and practice mode (by name, afresh at every use), and the
// moves both fighters make alike. Each handler animates its own fighter and trades its own
// group with the other one's in the drawing order.
class FightHandler : public rt::Object {
    RT_CLASS(FightHandler);

public:
    // While set, the handler's table gives way to its blocking rule; only the handlers and
    // scripts change it.
    bool cantUppercut = false;
    // Picks the punch variant "1" or "2"; flips on every punch.
    bool alternate = false;

    // Flips `alternate` and gives "1" when it is now set, "2" when not.
    std::string doAlternate();
    // Health at most 0.6.
    bool isPlayerLowHealth();
    // The judgement "bad" or "shit".
    bool wasNoteHitPoorly(const std::optional<std::string>& rating);
    // Health at most 0 outside practice mode.
    bool willMissBeLethal();
    // Draws this handler's fighter behind / in front of the other by trading the two groups'
    // slots in the current state's members; nothing when already so, or when either group is
    // not a member.
    void moveToBack();
    void moveToFront();

    void playBlockAnim();
    void playCringeAnim();
    void playDodgeAnim();
    void playFakeoutAnim();
    void playHitHighAnim();
    void playHitLowAnim();
    void playIdleAnim();
    void playPunchHighAnim();
    void playPunchLowAnim();
    void playUppercutPrepAnim();

    rt::Ref<Character> get_boyfriend();
    rt::Ref<Character> get_dad();
    rt::Ref<OrbTypedSpriteGroup> get_boyfriendGroup();
    rt::Ref<OrbTypedSpriteGroup> get_dadGroup();

protected:
    // `fighter` and `group` name the play state's fields of this handler's side, `otherGroup`
    // the other side's group; `cameraField` the play state's camera that shakes, or null for
    // the default camera.
    FightHandler(const char* fighter, const char* group, const char* otherGroup, const char* cameraField);

    // Plays on the fighter, forced or not (an absent fighter raises the null-reference error),
    // shakes the camera when `shake` is positive, then moves the fighter to the front or back.
    void act(const std::string& anim, bool force, double shake, double shakeSeconds, bool front);
    // The named fighter's current animation name is `anim`.
    static bool showing(const char* fighter, const char* anim);

private:
    const char* fighter_;
    const char* group_;
    const char* otherGroup_;
    const char* cameraField_;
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
