// What a decided note does: the player's hit, the opponent's hit, a miss, and a press that hit
// nothing.

#include <cmath>

#include "backend/ClientPrefs.h"
#include "backend/Conductor.h"
#include "backend/Paths.h"
#include "orb/OrbG.h"
#include "orb/math/OrbRandom.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "runtime/Numbers.h"
#include "states/PlayState.h"
#include "vorpalua/LuaUtils.h"

namespace {

// The note's index among the spawned notes, -1 when it is not one.
int32_t indexIn(const OrbTypedGroup<Note>* notes, const Note* note) {
    if (!notes) return -1;
    const auto& items = notes->members->items;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].as<Note>() == note) return static_cast<int32_t>(i);
    return -1;
}

rt::Value typeOf(const Note* note) { return note->noteType ? rt::Value(*note->noteType) : rt::Value(); }

// HScript hears a note hook unless Lua stopped it for both languages or for HScript.
bool reachesHScript(const rt::Value& luaAnswer) {
    return !LuaUtils::isMarker(luaAnswer, LuaUtils::Function_Stop) &&
           !LuaUtils::isMarker(luaAnswer, LuaUtils::Function_StopHScript) &&
           !LuaUtils::isMarker(luaAnswer, LuaUtils::Function_StopAll);
}

// A sustain piece that can no longer be hit nor cost anything.
void markMissed(Note& piece) {
    piece.missed = true;
    piece.ignoreNote = true;
    piece.tooLate = true;
    piece.canBeHit = false;
}

}  // namespace

void PlayState::singNote(Character* character, Note* note) {
    const int32_t last = singAnimations->length() - 1;
    // Keeps the index inside the list: with four animations, noteData 7 gives 3 and -1 gives 1.
    const int32_t lane = static_cast<int32_t>(std::abs(std::min(last, note->noteData)));
    std::string anim = singAnimations->get(lane).toString() + note->animSuffix;
    bool play = true;
    if (note->isSustainNote) {
        const std::string hold = anim + "-hold";
        if (character->hasAnimation(hold)) anim = hold;
        const std::optional<std::string>& current = character->getAnimationName();
        // Already held, or in the hold's loop: compared in place, without making the loop's name.
        if (current && current->starts_with(hold)) {
            // Restarting the hold for each sustain piece would throw it back to its first frame,
            // so it runs on while the hold or its "-loop" is current. Any other name that merely
            // begins the same way is replaced.
            const std::string_view after = std::string_view(*current).substr(hold.size());
            if (after.empty() || after == "-loop") play = false;
        }
    }
    if (play) character->playAnim(anim, true);
    // Reset even when the animation was left running, so the timer counts from the latest piece.
    character->holdTimer = 0;
}

void PlayState::goodNoteHit(Note* note) {
    // wasGoodHit, set further down, makes a second call for the same note do nothing. In automatic
    // play, notes marked to be ignored are passed over.
    if (!note || note->wasGoodHit || (cpuControlled && note->ignoreNote)) return;
    // Holds the note for the whole call, since hooks and invalidateNote may drop the other
    // references to it.
    const rt::Ref<Note> keep(note);
    const bool isSus = note->isSustainNote;
    const int32_t lane = static_cast<int32_t>(std::floor(std::abs(note->noteData) + 0.5));
    rt::Value answer = luaArray->length() > 0
                           ? callOnLuas("goodNoteHitPre", {indexIn(notes.get(), note), lane, typeOf(note), isSus})
                           : LuaUtils::continueValue();
    // HScript's answer takes the place of Lua's. A Lua Function_Stop is not lost by this, as it
    // keeps HScript from being asked.
    if (reachesHScript(answer) && hscriptArray->length() > 0) answer = callOnHScript("goodNoteHitPre", {rt::Value(note)});
    // Leaves before wasGoodHit is set, so a refused note is still unhit and can be tried again.
    if (LuaUtils::isMarker(answer, LuaUtils::Function_Stop)) return;

    note->wasGoodHit = true;
    if (note->get_hitsoundVolume() > 0 && !note->hitsoundDisabled)
        OrbG::sound->play(rt::Value(Paths::sound(note->hitsound)), note->get_hitsoundVolume());

    if (!note->hitCausesMiss) {
        if (!note->noAnimation) {
            Character* character = note->gfNote ? gf.get() : boyfriend.get();
            const char* cheer = note->gfNote ? "cheer" : "hey";
            if (character) {
                singNote(character, note);
                // Comes after singNote, so the cheer replaces the sing animation that has just
                // started.
                if (note->noteType == "Hey!" && character->hasAnimation(cheer)) {
                    character->playAnim(cheer, true);
                    character->specialAnim = true;
                    character->heyTimer = 0.6;
                }
            }
        }
        if (!cpuControlled) {
            if (StrumNote* spr = playerStrums->member(note->noteData)) spr->playAnim(std::string("confirm"), true);
        } else {
            // Automatic play has no key release to end the glow, so it gets a time in seconds: a
            // step of 150 ms gives 150 * 1.25 / 1000 = 0.1875 at rate 1, and half that at rate 2.
            strumPlayAnim(false, static_cast<int32_t>(std::abs(note->noteData)), Conductor::stepCrochet * 1.25 / 1000 / playbackRate);
        }
        // Undoes the silence that a miss leaves on the vocals.
        if (vocals) vocals->set_volume(1);
        if (!isSus) {
            // Only heads and single notes count here, and the combo stops at 9999.
            combo = std::min(rt::saturatingAdd(combo, 1), 9999);
            popUpScore(note);
        }
        // With guitarHeroSustains the pieces of a hold give no health, so a hold pays once,
        // through its head.
        if (!(guitarHeroSustains && isSus)) set_health(health + note->hitHealth * healthGain);
    } else {
        if (!note->noMissAnimation && note->noteType == "Hurt Note" && boyfriend && boyfriend->hasAnimation("hurt")) {
            boyfriend->playAnim("hurt", true);
            boyfriend->specialAnim = true;
        }
        // A harmful note is marked as hit but is charged as a miss, with the loss of combo, score
        // and health that brings.
        noteMiss(note);
        const bool splashDisabled = note->noteSplashData && note->noteSplashData->get("disabled").toBool();
        if (!splashDisabled && !isSus) spawnNoteSplashOnNote(note);
    }
    stagesFunc([&](BaseStage* stage) { stage->goodNoteHit(keep); });
    const rt::Value after = luaArray->length() > 0
                                ? callOnLuas("goodNoteHit", {indexIn(notes.get(), note), lane, typeOf(note), isSus})
                                : LuaUtils::continueValue();
    if (reachesHScript(after) && hscriptArray->length() > 0) callOnHScript("goodNoteHit", {rt::Value(note)});
    // Comes last, so the hooks above can still find the note's index in the group. Sustain pieces
    // are not invalidated here.
    if (!isSus) invalidateNote(note);
}

void PlayState::opponentNoteHit(Note* note) {
    if (!note) return;
    const rt::Ref<Note> keep(note);
    const double lane = std::abs(note->noteData);
    rt::Value answer = luaArray->length() > 0
                           ? callOnLuas("opponentNoteHitPre", {indexIn(notes.get(), note), lane, typeOf(note), note->isSustainNote})
                           : LuaUtils::continueValue();
    if (reachesHScript(answer) && hscriptArray->length() > 0) answer = callOnHScript("opponentNoteHitPre", {rt::Value(note)});
    if (LuaUtils::isMarker(answer, LuaUtils::Function_Stop)) return;

    if (songName != "tutorial") camZooming = true;
    // Unlike the player's "Hey!", this replaces singing altogether and plays even when noAnimation
    // is set.
    if (note->noteType == "Hey!" && dad && dad->hasAnimation("hey")) {
        dad->playAnim("hey", true);
        dad->specialAnim = true;
        dad->heyTimer = 0.6;
    } else if (!note->noAnimation) {
        if (Character* character = note->gfNote ? gf.get() : dad.get()) singNote(character, note);
    }
    // Without an opponent track of its own, the opponent sings on the shared one, which a player's
    // miss may have silenced.
    if ((!opponentVocals || opponentVocals->get_length() <= 0) && vocals) vocals->set_volume(1);
    strumPlayAnim(true, static_cast<int32_t>(lane), Conductor::stepCrochet * 1.25 / 1000 / playbackRate);
    note->hitByOpponent = true;
    stagesFunc([&](BaseStage* stage) { stage->opponentNoteHit(keep); });
    const rt::Value after =
        luaArray->length() > 0
            ? callOnLuas("opponentNoteHit", {indexIn(notes.get(), note), lane, typeOf(note), note->isSustainNote})
            : LuaUtils::continueValue();
    if (reachesHScript(after) && hscriptArray->length() > 0) callOnHScript("opponentNoteHit", {rt::Value(note)});
    if (!note->isSustainNote) invalidateNote(note);
}

void PlayState::noteMiss(Note* note) {
    if (!note) return;
    const rt::Ref<Note> keep(note);
    if (notes && note->mustPress) {
        // Twins share the lane and the kind and lie less than 1 ms apart, such as 1000 and 1000.5.
        // They are removed so that stacked notes cost one miss, and gathered first so that the
        // group does not change while it is being walked.
        std::vector<Note*> twins;
        notes->forEachAliveMember([&](Note* other) {
            if (other != note && other->noteData == note->noteData && other->isSustainNote == note->isSustainNote &&
                std::abs(note->strumTime - other->strumTime) < 1)
                twins.push_back(other);
        });
        for (Note* twin : twins) invalidateNote(twin);
    }
    noteMissCommon(note->noteData, note);
    stagesFunc([&](BaseStage* stage) { stage->noteMiss(keep); });
    const rt::Value answer =
        luaArray->length() > 0
            ? callOnLuas("noteMiss", {indexIn(notes.get(), note), note->noteData, typeOf(note), note->isSustainNote})
            : LuaUtils::continueValue();
    if (reachesHScript(answer) && hscriptArray->length() > 0) callOnHScript("noteMiss", {rt::Value(note)});
}

void PlayState::noteMissPress(int32_t direction) {
    // With ghost tapping on, a press that hits nothing costs nothing and no hook hears of it.
    if (ClientPrefs::data->ghostTapping) return;
    noteMissCommon(direction);
    OrbG::sound->play(rt::Value(Paths::sound("missnote" + std::to_string(OrbG::random->int_(1, 3)))),
                      OrbG::random->float_(0.1, 0.2));
    stagesFunc([direction](BaseStage* stage) { stage->noteMissPress(direction); });
    callOnScripts("noteMissPress", {direction});
}

void PlayState::noteMissCommon(int32_t direction, Note* note) {
    // Without a note this is a stray press, which has its own fixed damage.
    double damage = note ? note->missHealth : pressMissDamage;
    if (note && guitarHeroSustains && !note->parent) {
        // A head missed before costs nothing again; the first miss marks its tail and costs
        // once for the whole hold.
        if (note->missed) return;
        if (note->tail->length() > 0) {
            note->set_alpha(0.35);
            for (const rt::Value& entry : note->tail->items) {
                Note* piece = entry.as<Note>();
                if (!piece) continue;
                piece->set_alpha(note->alpha);
                markMissed(*piece);
            }
            note->missed = true;
            note->canBeHit = false;
            // The whole hold is paid for here: a tail of 4 pieces costs 5 times missHealth.
            damage *= note->tail->length() + 1;
        }
    }
    if (note && guitarHeroSustains && note->parent && note->isSustainNote) {
        if (note->missed) return;
        Note* parent = note->parent.get();
        // A hold dropped after its head was hit is paid for by the first piece missed. The others
        // are marked, so they return at the check above when their turn comes.
        if (parent->wasGoodHit && parent->tail->length() > 0)
            for (const rt::Value& entry : parent->tail->items) {
                Note* piece = entry.as<Note>();
                if (piece && piece != note) markMissed(*piece);
            }
    }
    if (instakillOnMiss) {
        if (vocals) vocals->set_volume(0);
        if (opponentVocals) opponentVocals->set_volume(0);
        doDeathCheck(true);
    }
    // Kept for the "sad" reaction below, because the combo is cleared before that test.
    const int32_t lastCombo = combo;
    combo = 0;
    set_health(health - damage * healthLoss);
    songScore = rt::saturatingAdd(songScore, -10);
    // Misses while the song is ending still cost health and score but are not added to the count.
    if (!endingSong) songMisses = rt::saturatingAdd(songMisses, 1);
    totalPlayed = rt::saturatingAdd(totalPlayed, 1);
    RecalculateRating(true);

    const rt::Array* sections = rt::getField(SONG, "notes").asArray();
    const rt::Value section = sections ? sections->get(curSection) : rt::Value();
    // A stray press has no note to ask, so the chart's current section alone decides whether the
    // girlfriend takes the miss.
    const bool gfMisses = (note && note->gfNote) || (!section.isNull() && rt::getField(section, "gfSection").toBool());
    Character* character = gfMisses ? gf.get() : boyfriend.get();
    if (character && !(note && note->noMissAnimation) && character->hasMissAnimations) {
        const int32_t last = singAnimations->length() - 1;
        const int32_t lane = static_cast<int32_t>(std::abs(std::min(last, direction)));
        // The note's suffix goes after "miss", so a suffix "-alt" looks for the sing name followed
        // by "miss-alt".
        character->playAnim(singAnimations->get(lane).toString() + "miss" + (note ? note->animSuffix : ""), true);
        // She reacts only when a combo of 6 or more breaks, and not when the miss was her own.
        if (character != gf.get() && lastCombo > 5 && gf && gf->hasAnimation("sad")) {
            gf->playAnim("sad");
            gf->specialAnim = true;
        }
    }
    // The voice stays silent until a later hit sets the volume back to 1.
    if (vocals) vocals->set_volume(0);
}
