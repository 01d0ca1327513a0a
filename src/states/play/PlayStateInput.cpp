// The note lanes' input: keyboard events judged at the moment they arrive, and the per-frame
// poll that keeps held sustains going and carries controller presses.

#include <algorithm>
#include <array>

#include "backend/ClientPrefs.h"
#include "backend/Conductor.h"
#include "backend/Controls.h"
#include "orb/OrbG.h"
#include "orb/animation/OrbAnimation.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/input/OrbInput.h"
#include "orb/input/keyboard/OrbKeyboard.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "states/PlayState.h"
#include "vorpalua/LuaUtils.h"
#include "runtime/Error.h"

namespace {

// Sizes the per-lane arrays in keysCheck, so a lane must be checked against 0 to 3 before it
// indexes one of them.
constexpr int32_t kLanes = 4;

bool blocked(const rt::Array& strumsBlocked, int32_t lane) { return strumsBlocked.get(lane).toBool(); }

// An animation without a name matches nothing, so keyPressed treats such a receptor as not
// confirming.
bool laneIs(const std::optional<std::string>& name, const char* anim) { return name && *name == anim; }

// Built on the first call and shared by later ones, since keysCheck asks for it each frame a lane
// is held; callers must not change the array.
const rt::Ref<rt::Array>& oversinging() {
    static const rt::Ref<rt::Array> names = rt::make<rt::Array>(std::initializer_list<rt::Value>{"oversinging"});
    return names;
}

}  // namespace

// The lane is the position in `arr` of the first action whose key list holds the code: a code
// found in the third list gives 2. A key bound to two actions counts for the earlier one, and -1
// means no lane.
int32_t PlayState::getKeyFromEvent(const rt::Ref<rt::Array>& arr, int32_t key) {
    if (key == -1 || !arr || !Controls::instance) return -1;
    for (int32_t i = 0; i < arr->length(); ++i) {
        const rt::Array* codes = Controls::instance->keyboardBinds->get(arr->get(i).toString()).asArray();
        // An action without a key list is passed over but still takes up its index, so the lanes
        // after it keep their numbers.
        if (!codes) continue;
        for (const rt::Value& code : codes->items)
            if (code.toInt() == key) return i;
    }
    return -1;
}

// In controller mode presses come from keysCheck instead. The just-pressed test keeps a held key
// from counting again, and a lane of -1 is turned away by keyPressed.
void PlayState::onKeyPress(int32_t keyCode) {
    const int32_t lane = getKeyFromEvent(keysArray, keyCode);
    if (Controls::instance && !Controls::instance->controllerMode && OrbG::keys &&
        OrbG::keys->checkStatus(keyCode, OrbInput::JUST_PRESSED))
        keyPressed(lane);
}

void PlayState::onKeyRelease(int32_t keyCode) {
    const int32_t lane = getKeyFromEvent(keysArray, keyCode);
    if (Controls::instance && !Controls::instance->controllerMode && lane > -1) keyReleased(lane);
}

// Negative means `a` goes first. Low priority outweighs time: an ordinary note at 1200 sorts
// before a low-priority one at 1000; within the same priority the earlier note leads.
int32_t PlayState::sortHitNotes(Note* a, Note* b) {
    if (!a || !b) rt::throwNullReference();
    if (a->lowPriority && !b->lowPriority) return 1;
    if (b->lowPriority && !a->lowPriority) return -1;
    return a->strumTime < b->strumTime ? -1 : a->strumTime > b->strumTime ? 1 : 0;
}

// Scripts can cancel the press in onKeyPressPre, before anything is judged. From there on the
// function must run to its end, because the song position is swapped and has to be put back.
void PlayState::keyPressed(int32_t key) {
    if (cpuControlled || paused || inCutscene || key < 0 || key >= playerStrums->length || !generatedMusic ||
        endingSong || (boyfriend && boyfriend->stunned))
        return;
    if (LuaUtils::isMarker(callOnScripts("onKeyPressPre", {key}), LuaUtils::Function_Stop)) return;

    // Judged against the music's position at the moment of the press, not the last frame's.
    const double lastTime = Conductor::songPosition;
    if (Conductor::songPosition >= 0 && OrbG::sound->music)
        Conductor::songPosition = OrbG::sound->music->get_time() + Conductor::offset;

    // At most a handful of notes of one lane are hittable at once.
    std::array<Note*, 16> candidates{};
    size_t count = 0;
    if (notes) {
        // Notes are only gathered during this walk and acted on afterwards, since invalidateNote
        // takes notes out of the very group being walked. Candidates beyond the sixteenth are
        // ignored.
        notes->forEachMember([&](Note* n) {
            if (count < candidates.size() && !blocked(*strumsBlocked, n->noteData) && n->canBeHit && n->mustPress &&
                !n->tooLate && !n->wasGoodHit && !n->blockHit && !n->isSustainNote && n->noteData == key)
                candidates[count++] = n;
        });
    }
    // Only the filled part is sorted: sortHitNotes throws on the null entries behind it.
    std::stable_sort(candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(count),
                     [](Note* a, Note* b) { return sortHitNotes(a, b) < 0; });
    if (count > 0) {
        Note* first = candidates[0];
        if (count > 1) {
            Note* second = candidates[1];
            // Two notes less than 1 ms apart count as one: at 1000.0 and 1000.4 the second is
            // removed without a hit or a miss, while at 1000 and 1080 it stays for the next press.
            if (std::abs(second->strumTime - first->strumTime) < 1.0) invalidateNote(second);
            else if (second->strumTime < first->strumTime) first = second;
        }
        goodNoteHit(first);
    } else if (ClientPrefs::data->ghostTapping) {
        callOnScripts("onGhostTap", {key});
    } else {
        noteMissPress(key);
    }
    if (std::find(keysPressed->items.begin(), keysPressed->items.end(), rt::Value(key)) == keysPressed->items.end())
        keysPressed->push(key);
    // Puts back the frame's position, so the rest of the frame goes on with the time it started
    // with.
    Conductor::songPosition = lastTime;

    StrumNote* spr = playerStrums->member(key);
    // A receptor already showing "confirm" keeps it, so the flash of a hit is not replaced by the
    // plain pressed pose.
    if (!blocked(*strumsBlocked, key) && spr && spr->animation && spr->animation->get_curAnim() &&
        !laneIs(spr->animation->get_curAnim()->name, "confirm")) {
        spr->playAnim(std::string("pressed"));
        spr->resetAnim = 0;
    }
    callOnScripts("onKeyPress", {key});
}

void PlayState::keyReleased(int32_t key) {
    if (cpuControlled || !startedCountdown || paused || key < 0 || key >= playerStrums->length) return;
    if (LuaUtils::isMarker(callOnScripts("onKeyReleasePre", {key}), LuaUtils::Function_Stop)) return;
    if (StrumNote* spr = playerStrums->member(key)) {
        spr->playAnim(std::string("static"));
        spr->resetAnim = 0;
    }
    callOnScripts("onKeyRelease", {key});
}

void PlayState::keysCheck() {
    std::array<bool, kLanes> holdArray{};
    std::array<bool, kLanes> pressArray{};
    std::array<bool, kLanes> releaseArray{};
    Controls* input = Controls::instance.get();
    if (!input) return;
    // Stops at the shorter of the two lengths; lanes without an action stay false in the three
    // arrays.
    for (int32_t i = 0; i < kLanes && i < keysArray->length(); ++i) {
        const std::string action = keysArray->items[static_cast<size_t>(i)].toString();
        holdArray[static_cast<size_t>(i)] = input->pressed(action);
        pressArray[static_cast<size_t>(i)] = input->justPressed(action);
        releaseArray[static_cast<size_t>(i)] = input->justReleased(action);
    }
    const auto any = [](const std::array<bool, kLanes>& lanes) {
        return std::any_of(lanes.begin(), lanes.end(), [](bool b) { return b; });
    };
    // Keyboard presses have already been judged in onKeyPress, so polling them here as well would
    // judge them twice.
    if (input->controllerMode && any(pressArray))
        for (int32_t i = 0; i < kLanes; ++i)
            if (pressArray[static_cast<size_t>(i)] && !blocked(*strumsBlocked, i)) keyPressed(i);

    if (startedCountdown && !inCutscene && !(boyfriend && boyfriend->stunned) && generatedMusic) {
        if (notes && notes->length > 0) {
            notes->forEachMember([&](Note* n) {
                bool canHit = !blocked(*strumsBlocked, n->noteData) && n->canBeHit && n->mustPress && !n->tooLate &&
                              !n->wasGoodHit && !n->blockHit;
                // With this option a piece counts only once its head was hit: after a missed head,
                // holding the lane does nothing for its tail.
                if (guitarHeroSustains) canHit = canHit && n->parent && n->parent->wasGoodHit;
                const bool held = n->noteData >= 0 && n->noteData < kLanes && holdArray[static_cast<size_t>(n->noteData)];
                // Only sustain pieces are hit by holding; a head needs a press through keyPressed.
                if (canHit && n->isSustainNote && held) goodNoteHit(n);
            });
        }
        if (!any(holdArray) || endingSong) playerDance();
        else checkForAchievement(oversinging());
    }

    bool anyBlocked = false;
    for (int32_t i = 0; i < kLanes; ++i) anyBlocked = anyBlocked || blocked(*strumsBlocked, i);
    // Once a lane is let go, blocked lanes are released along with it: with lane 2 blocked and
    // lane 0 let go, keyReleased runs for 0 and 2, which returns both receptors to "static".
    if ((input->controllerMode || anyBlocked) && any(releaseArray))
        for (int32_t i = 0; i < kLanes; ++i)
            if (releaseArray[static_cast<size_t>(i)] || blocked(*strumsBlocked, i)) keyReleased(i);
}
