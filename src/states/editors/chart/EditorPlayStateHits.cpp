// The play test's input and scoring: key presses judged at the moment they arrive, held
// sustains, opponent hits, misses, the rating pop-ups, splashes and the hits-and-misses line.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "backend/ClientPrefs.h"
#include "backend/Conductor.h"
#include "backend/Controls.h"
#include "backend/Paths.h"
#include "backend/Rating.h"
#include "orb/OrbG.h"
#include "orb/animation/OrbAnimation.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/input/OrbInput.h"
#include "orb/input/keyboard/OrbKeyboard.h"
#include "orb/math/OrbBasePoint.h"
#include "orb/math/OrbRandom.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "orb/tweens/OrbTween.h"
#include "orb/tweens/misc/VarTween.h"
#include "runtime/Numbers.h"
#include "states/PlayState.h"
#include "states/play/PlayStateTweening.h"
#include "states/editors/chart/EditorPlayState.h"

using PlayStateTweening::options;
using PlayStateTweening::record;

namespace {

// Sizes the per-lane arrays in `keysCheck`. Entries of `keysArray` past this count are not polled,
// and a shorter list leaves the remaining lanes reading as not held.
constexpr int32_t kLanes = 4;

// False too when the receptor has no animation controller, no current animation or an unnamed one.
bool showing(const StrumNote& receptor, const char* name) {
    const OrbAnimation* current = receptor.animation ? receptor.animation->get_curAnim().get() : nullptr;
    return current && current->name && *current->name == name;
}

// A note without splash data counts as enabled.
bool splashDisabled(const Note& note) { return note.noteSplashData && note.noteSplashData->get("disabled").toBool(); }

// `comboOffset` entry, 0 when the list is shorter.
double comboOffset(int32_t index) {
    // Entries 0 and 1 shift the rating and combo sprites, 2 and 3 the digits. The vertical ones
    // are subtracted by the callers, so a positive value moves the sprite up.
    return ClientPrefs::data->comboOffset ? ClientPrefs::data->comboOffset->get(index).toFloat() : 0;
}

// Marks a sustain piece as given up: neither hit nor counted.
void giveUp(Note& piece) {
    // `tooLate` and the cleared `canBeHit` keep the piece out of the held-sustain test in
    // `keysCheck`; `missed` makes `noteMiss` return early if the piece reaches it later.
    piece.missed = true;
    piece.ignoreNote = true;
    piece.tooLate = true;
    piece.canBeHit = false;
}

// Destroys the sprite once its fade has ended.
rt::Value destroyWhenDone(const rt::Ref<OrbSprite>& sprite, const rt::Ref<OrbSprite>& also = nullptr) {
    // The closure holds its own references, so the sprites outlive the function that made them
    // until the tween ends.
    return PlayStateTweening::onDone("destroyPopUp", [sprite, also] {
        sprite->destroy();
        if (also) also->destroy();
    });
}

}  // namespace

// Keyboard only: in controller mode `keysCheck` polls the presses instead, so a press is never
// judged by both paths. An event whose key is not in the JUST_PRESSED state, such as one already
// held, does nothing.
void EditorPlayState::onKeyPress(int32_t keyCode) {
    const int32_t lane = PlayState::getKeyFromEvent(keysArray, keyCode);
    if (Controls::instance && !Controls::instance->controllerMode && OrbG::keys &&
        OrbG::keys->checkStatus(keyCode, OrbInput::JUST_PRESSED))
        keyPressed(lane);
}

void EditorPlayState::onKeyRelease(int32_t keyCode) {
    const int32_t lane = PlayState::getKeyFromEvent(keysArray, keyCode);
    if (Controls::instance && !Controls::instance->controllerMode && lane >= 0) keyReleased(lane);
}

void EditorPlayState::keyPressed(int32_t key) {
    if (key < 0) return;
    // Holds a reference to the play test itself until the press has been dealt with.
    const rt::Ref<EditorPlayState> keep(this);
    // Judged against the instrumental's position at the moment of the press.
    const double lastTime = Conductor::songPosition;
    // `popUpScore` reads `songPosition` to judge the hit, so it is swapped for the audio's own
    // time during the press. In the lead-in, while the position is negative, it stays as it is.
    if (Conductor::songPosition >= 0 && inst) Conductor::songPosition = inst->get_time() + Conductor::offset;

    std::vector<Note*> candidates;
    // Candidates are gathered first because hitting or invalidating a note removes it from the
    // group being walked.
    if (notes)
        notes->forEachMember([&](Note* n) {
            // Sustain pieces are left out: they are hit by holding, in `keysCheck`.
            if (n->exists && n->canBeHit && n->mustPress && !n->tooLate && !n->wasGoodHit && !n->blockHit &&
                !n->isSustainNote && n->noteData == key)
                candidates.push_back(n);
        });
    // The stable sort leaves notes that compare equal in group order.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](Note* a, Note* b) { return PlayState::sortHitNotes(a, b) < 0; });
    if (!candidates.empty()) {
        Note* chosen = candidates[0];
        if (candidates.size() > 1) {
            Note* second = candidates[1];
            // Notes less than 1 ms apart count as stacked, and the second goes without a hit or a
            // miss. With the first at 1000, one at 1000.4 is removed, while one at 1080 stays for
            // the next press. If the second is earlier by 1 ms or more, it is hit instead.
            if (std::abs(second->strumTime - chosen->strumTime) < 1.0) invalidateNote(second);
            else if (second->strumTime < chosen->strumTime) chosen = second;
        }
        goodNoteHit(chosen);
    }
    // Puts back the running position, so the swap is seen only by the judgement above.
    Conductor::songPosition = lastTime;

    StrumNote* receptor = playerStrums ? playerStrums->member(key) : nullptr;
    // A hit has just put the receptor on "confirm", which the plain press must not overwrite.
    if (receptor && !showing(*receptor, "confirm")) {
        receptor->playAnim(std::string("pressed"));
        receptor->resetAnim = 0;
    }
}

void EditorPlayState::keyReleased(int32_t key) {
    StrumNote* receptor = key >= 0 && playerStrums ? playerStrums->member(key) : nullptr;
    if (!receptor) return;
    receptor->playAnim(std::string("static"));
    receptor->resetAnim = 0;
}

// The order matters: controller presses come first, so a head hit here already allows its sustain
// pieces below, and releases come last, so a lane let go ends on "static" even if a piece lit it.
void EditorPlayState::keysCheck() {
    Controls* input = Controls::instance.get();
    if (!input || !keysArray) return;
    std::array<bool, kLanes> held{}, pressed{}, released{};
    for (int32_t i = 0; i < kLanes && i < keysArray->length(); ++i) {
        const std::string action = keysArray->get(i).toString();
        held[size_t(i)] = input->pressed(action);
        pressed[size_t(i)] = input->justPressed(action);
        released[size_t(i)] = input->justReleased(action);
    }
    if (input->controllerMode)
        for (int32_t i = 0; i < kLanes; ++i)
            if (pressed[size_t(i)]) keyPressed(i);

    if (notes && notes->length > 0) {
        // References are collected before any hit, since a hit can remove notes from the group.
        std::vector<rt::Ref<Note>> due;
        notes->forEachMember([&](Note* n) {
            bool canHit = n->exists && n->canBeHit && n->mustPress && !n->tooLate && !n->wasGoodHit && !n->blockHit;
            // In this mode a piece can be hit only once its head has been.
            if (guitarHeroSustains) canHit = canHit && n->parent && n->parent->wasGoodHit;
            // The range test guards the index into `held`.
            const bool laneHeld = n->noteData >= 0 && n->noteData < kLanes && held[size_t(n->noteData)];
            if (canHit && n->isSustainNote && laneHeld) due.emplace_back(n);
        });
        for (const rt::Ref<Note>& n : due) goodNoteHit(n.get());
    }

    if (input->controllerMode)
        for (int32_t i = 0; i < kLanes; ++i)
            if (released[size_t(i)]) keyReleased(i);
}

// Heads are scored and removed; sustain pieces only light the receptor and bring the vocals back,
// and stay in the group. Setting `wasGoodHit` at once makes a second call for the same note
// return.
void EditorPlayState::goodNoteHit(Note* note) {
    if (!note || note->wasGoodHit) return;
    const rt::Ref<Note> keep(note);
    note->wasGoodHit = true;

    const double volume = note->get_hitsoundVolume();
    if (volume > 0 && !note->hitsoundDisabled && OrbG::sound)
        if (const rt::Ref<platform::Sound> sound = Paths::sound(note->hitsound)) OrbG::sound->play(rt::Value(sound), volume);

    // Hitting such a note counts as a miss: no rating and no combo. The splash is spawned before
    // the note is destroyed, because it reads the note.
    if (note->hitCausesMiss) {
        noteMiss(note);
        if (!splashDisabled(*note) && !note->isSustainNote) spawnNoteSplashOnNote(note);
        if (!note->isSustainNote) invalidateNote(note);
        return;
    }
    if (!note->isSustainNote) {
        // Raised before `popUpScore`, which prints it. The cap keeps the counter to four digits.
        combo = std::min(combo + 1, 9999);
        popUpScore(note);
    }
    if (StrumNote* receptor = playerStrums ? playerStrums->member(note->noteData) : nullptr)
        receptor->playAnim(std::string("confirm"), true);
    // Undoes the muting done by `noteMiss`.
    if (vocals) vocals->set_volume(1);
    if (!note->isSustainNote) invalidateNote(note);
}

void EditorPlayState::opponentNoteHit(Note* note) {
    if (!note) return;
    const rt::Ref<Note> keep(note);
    // Without an opponent track of any length, `vocals` is the only voice track, and a player's
    // miss may have muted it.
    if (PlayState::SONG.isHeap() && rt::getField(PlayState::SONG, "needsVoices").toBool() &&
        (!opponentVocals || opponentVocals->get_length() <= 0) && vocals)
        vocals->set_volume(1);
    const int32_t lane = std::abs(note->noteData);
    if (StrumNote* receptor = opponentStrums ? opponentStrums->member(lane) : nullptr) {
        receptor->playAnim(std::string("confirm"), true);
        // Milliseconds to seconds, shortened at higher rates: a step of 100 ms gives 0.125 s at
        // rate 1 and 0.0625 s at rate 2.
        receptor->resetAnim = Conductor::stepCrochet * 1.25 / 1000 / playbackRate;
    }
    note->hitByOpponent = true;
    if (!note->isSustainNote) invalidateNote(note);
}

void EditorPlayState::noteMiss(Note* note) {
    if (!note) return;
    const rt::Ref<Note> keep(note);
    if (note->mustPress && notes) {
        // Notes of the same lane and kind within 1 ms are removed along with this one, so a
        // stacked pair cannot cost two misses.
        std::vector<Note*> twins;
        notes->forEachMember([&](Note* other) {
            if (other != note && other->alive && other->noteData == note->noteData &&
                other->isSustainNote == note->isSustainNote && std::abs(other->strumTime - note->strumTime) < 1)
                twins.push_back(other);
        });
        for (Note* twin : twins) invalidateNote(twin);
    }
    if (guitarHeroSustains && !note->parent) {
        // A head takes its whole tail with it: the pieces fade to the same alpha and can no longer
        // be hit by holding the lane.
        if (note->tail && note->tail->length() > 0) {
            note->set_alpha(0.35);
            for (const rt::Value& entry : note->tail->items)
                if (Note* piece = entry.as<Note>()) {
                    piece->set_alpha(note->alpha);
                    giveUp(*piece);
                }
            note->missed = true;
            note->canBeHit = false;
        }
        if (note->missed) return;
    }
    if (guitarHeroSustains && note->parent) {
        // A piece already given up adds nothing. When a hold is dropped after its head was hit,
        // the first missed piece gives up the others, so with a tail of six, one miss is counted,
        // not several.
        if (note->missed) return;
        Note& head = *note->parent;
        if (head.wasGoodHit && head.tail && head.tail->length() > 0)
            for (const rt::Value& entry : head.tail->items)
                if (Note* piece = entry.as<Note>(); piece && piece != note) giveUp(*piece);
    }
    songMisses = rt::saturatingAdd(songMisses, 1);
    updateScore();
    // The track stays silent until a later hit sets the volume back to 1.
    if (vocals) vocals->set_volume(0);
    combo = 0;
}

// The local reference keeps the note alive after the group lets go of it, so `destroy` still has
// an object to work on. Call it only outside a walk over `notes`; the callers here collect first.
void EditorPlayState::invalidateNote(Note* note) {
    if (!note) return;
    const rt::Ref<Note> keep(note);
    note->kill();
    if (notes) notes->remove(note, true);
    note->destroy();
}

void EditorPlayState::popUpScore(Note* note) {
    if (!note) return;
    const SaveVariables& prefs = *ClientPrefs::data;
    // Distance in song milliseconds: a note at 5000 hit at 5030 gives 30, or 20 with a rating
    // offset of 10.
    const double difference = std::abs(note->strumTime - Conductor::songPosition + prefs.ratingOffset);
    if (vocals) vocals->set_volume(1);

    if (!prefs.comboStacking && comboGroup && comboGroup->group && comboGroup->group->length > 0) {
        // A copy, because `remove` changes the list being walked.
        const std::vector<rt::Value> shown = comboGroup->group->members->items;
        for (const rt::Value& member : shown)
            if (OrbSprite* sprite = member.as<OrbSprite>()) {
                comboGroup->remove(sprite, true);
                sprite->destroy();
            }
    }

    // Dividing by the rate turns song time into real time: 90 ms off at rate 1.5 is judged as 60.
    Rating* rating = Conductor::judgeNote(ratingsData, difference / playbackRate).as<Rating>();
    if (!rating) return;
    note->ratingMod = rating->ratingMod;
    note->rating = rating->name;
    // A note with its rating disabled still gets the pop-up and splash, but enters neither the
    // rating's count nor `songHits`.
    if (!note->ratingDisabled) rating->hits = rt::saturatingAdd(rating->hits, 1);
    if (rating->noteSplash && !splashDisabled(*note)) spawnNoteSplashOnNote(note);
    if (!note->ratingDisabled) songHits = rt::saturatingAdd(songHits, 1);
    updateScore();

    std::string folder;
    bool smooth = prefs.antialiasing;
    // Any other UI takes its images from its own folder and ignores the antialiasing preference:
    // smoothing depends only on whether the stage is pixel art.
    if (PlayState::stageUI != "normal") {
        folder = PlayState::uiPrefix + "UI/";
        smooth = !PlayState::get_isPixelStage();
    }
    const bool pixel = PlayState::get_isPixelStage();
    const double rate = playbackRate, placement = OrbG::width * 0.35;
    OrbRandom& random = rt::deref(OrbG::random);
    // Sprites start centred on the screen, so the vertical offsets below count from the middle.
    const auto popUp = [&](const std::string& name) {
        auto sprite = rt::make<OrbSprite>();
        sprite->loadGraphic(rt::Value(Paths::image(folder + name + PlayState::uiPostfix)));
        sprite->screenCenter();
        sprite->set_antialiasing(smooth);
        return sprite;
    };

    const rt::Ref<OrbSprite> ratingSprite = popUp(rating->image);
    ratingSprite->x = placement - 40;
    ratingSprite->y -= 60;
    // Speeds scale with the rate and accelerations with its square, so the arc keeps its shape and
    // just runs faster: at rate 2 the sprite rises equally high in half the time.
    ratingSprite->acceleration->y = 550 * rate * rate;
    ratingSprite->velocity->y -= random.int_(140, 175) * rate;
    ratingSprite->velocity->x -= random.int_(0, 10) * rate;
    ratingSprite->set_visible(!prefs.hideHud && showRating);
    ratingSprite->x += comboOffset(0);
    ratingSprite->y -= comboOffset(1);

    const rt::Ref<OrbSprite> comboSprite = popUp("combo");
    comboSprite->x = placement;
    comboSprite->acceleration->y = random.int_(200, 300) * rate * rate;
    comboSprite->velocity->y -= random.int_(140, 160) * rate;
    comboSprite->set_visible(!prefs.hideHud && showCombo);
    comboSprite->x += comboOffset(0);
    comboSprite->y -= comboOffset(1);
    comboSprite->y += 60;
    comboSprite->velocity->x += random.int_(1, 10) * rate;
    if (comboGroup) comboGroup->add(ratingSprite.get());

    for (OrbSprite* sprite : {ratingSprite.get(), comboSprite.get()}) {
        sprite->setGraphicSize(std::floor(pixel ? sprite->width * PlayState::daPixelZoom * 0.85 : sprite->width * 0.7));
        sprite->updateHitbox();
    }
    if (showCombo && comboGroup) comboGroup->add(comboSprite.get());

    char digits[12];
    // Pads to three digits: 7 shows as 007, while 1234 shows all four.
    const int32_t count = std::snprintf(digits, sizeof digits, "%03d", combo);
    double lastDigitX = 0;
    const rt::Value faded = record({{"alpha", 0}});
    for (int32_t i = 0; i < count; ++i) {
        const rt::Ref<OrbSprite> digit = popUp(std::string("num") + digits[i]);
        digit->x = placement + 43.0 * i - 90 + comboOffset(2);
        digit->y += 80 - comboOffset(3);
        digit->setGraphicSize(std::floor(digit->width * (pixel ? PlayState::daPixelZoom : 0.5)));
        digit->updateHitbox();
        digit->acceleration->y = random.int_(200, 300) * rate * rate;
        digit->velocity->y -= random.int_(140, 160) * rate;
        digit->velocity->x = random.float_(-5, 5) * rate;
        digit->set_visible(!prefs.hideHud);
        if (showComboNum && comboGroup) comboGroup->add(digit.get());
        // Each digit destroys itself after its own fade.
        OrbTween::tween(rt::Value(digit), faded, 0.2 / rate,
                        options({}, Conductor::crochet * 0.002 / rate, destroyWhenDone(digit)));
        lastDigitX = std::max(lastDigitX, digit->x);
    }
    // Replaces the x set earlier, so the sprite sits 50 pixels right of the last digit, however
    // many there are.
    comboSprite->x = lastDigitX + 50;
    OrbTween::tween(rt::Value(ratingSprite), faded, 0.2 / rate, options({}, Conductor::crochet * 0.001 / rate));
    // The later of the two fades cleans up both sprites, so it runs even when the combo sprite was
    // never added to the group. With a 500 ms beat at rate 1, the rating fades from 0.5 s, the
    // combo sprite from 1 s, and both are destroyed at 1.2 s.
    OrbTween::tween(rt::Value(comboSprite), faded, 0.2 / rate,
                    options({}, Conductor::crochet * 0.002 / rate, destroyWhenDone(comboSprite, ratingSprite)));
}

// Requests the rating and digit images ahead of the first hit. The paths must be built as in
// `popUpScore`, or other images would be loaded.
void EditorPlayState::cachePopUpScore() {
    const std::string folder = PlayState::stageUI != "normal" ? PlayState::uiPrefix + "UI/" : "";
    if (ratingsData)
        for (const rt::Value& entry : ratingsData->items)
            if (const Rating* rating = entry.as<Rating>()) Paths::image(folder + rating->image + PlayState::uiPostfix);
    for (int32_t digit = 0; digit < 10; ++digit)
        Paths::image(folder + "num" + std::to_string(digit) + PlayState::uiPostfix);
}

void EditorPlayState::spawnNoteSplashOnNote(Note* note) {
    if (!note || !playerStrums) return;
    // Takes the player's receptor for the note's lane; without one there is no splash.
    if (StrumNote* receptor = playerStrums->member(note->noteData))
        spawnNoteSplash(receptor->x, receptor->y, note->noteData, note, receptor);
}

void EditorPlayState::spawnNoteSplash(double, double, int32_t, Note* note, StrumNote* strum) {
    if (!grpNoteSplashes) return;
    auto splash = rt::make<NoteSplash>();
    // Set before the spawn call, which passes zeros for position and lane, leaving the receptor
    // and the note as what the splash has to go by.
    splash->babyArrow = rt::Ref<StrumNote>(strum);
    splash->spawnSplashNote(0, 0, 0, rt::Ref<Note>(note));
    grpNoteSplashes->add(splash.get());
}

// Has to be called after each change to either count; before the text exists it does nothing.
void EditorPlayState::updateScore() {
    if (scoreTxt) scoreTxt->set_text("Hits: " + std::to_string(songHits) + " | Misses: " + std::to_string(songMisses));
}
