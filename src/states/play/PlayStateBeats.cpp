// What happens on steps, beats and sections, the characters' dances, and where the camera looks.

#include <cmath>

#include "backend/ClientPrefs.h"
#include "backend/Conductor.h"
#include "orb/OrbG.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "orb/util/OrbSort.h"
#include "states/PlayState.h"
#include "orb/tweens/misc/VarTween.h"
#include "states/play/PlayStateTweening.h"

namespace {

bool startsWith(const std::optional<std::string>& text, const char* prefix) { return text && text->rfind(prefix, 0) == 0; }
// The size test comes first, because the subtraction would wrap around for a text shorter than the
// suffix.
bool endsWith(const std::optional<std::string>& text, const std::string& suffix) {
    return text && text->size() >= suffix.size() && text->compare(text->size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The chart's section at the index, null when there is none.
rt::Value sectionAt(int32_t index) {
    // SONG is a null-like value before a chart is loaded or may not be an object, so it is tested
    // before its notes are read; a notes field that is no array also ends as null.
    const rt::Array* sections = PlayState::SONG.isHeap() ? rt::getField(PlayState::SONG, "notes").asArray() : nullptr;
    return sections ? sections->get(index) : rt::Value();
}

// Dances on beats that the interval divides; an interval of 0 or below dances on every beat.
void danceOnBeat(Character* character, int32_t beat, int32_t interval) {
    if (!character) return;
    // With an interval of 2, beat 3 leaves a remainder of 1 and is skipped, while beat 4 dances.
    // Testing for interval > 0 first also keeps the remainder from dividing by zero.
    if (interval > 0 && beat % interval != 0) return;
    // A sing animation or a stun is not cut short by the beat; the character simply misses this
    // dance.
    if (startsWith(character->getAnimationName(), "sing") || character->stunned) return;
    character->dance();
}

// `OrbSort.byY` order, stable; an insertion sort in place, as the notes are nearly in order already
// and a beat must not allocate.
void sortByY(rt::ValueList& items, int32_t order) {
    // An entry that is not a note, an empty slot included, sorts as if its y were 0.
    const auto yOf = [](const rt::Value& v) {
        const Note* note = v.as<Note>();
        return note ? note->y : 0.0;
    };
    // A negative order puts the smaller y first, a positive one the larger: with order -1, y 10
    // against y 20 gives -1, so 10 goes before 20. Equal heights give 0 and are not swapped, which
    // is what keeps the sort stable.
    const auto before = [&](const rt::Value& a, const rt::Value& b) {
        const double ya = yOf(a);
        const double yb = yOf(b);
        return (ya < yb ? order : ya > yb ? -order : 0) < 0;
    };
    for (size_t i = 1; i < items.size(); ++i)
        for (size_t j = i; j > 0 && before(items[j], items[j - 1]); --j) std::swap(items[j], items[j - 1]);
}

}  // namespace

void PlayState::stepHit() {
    MusicBeatState::stepHit();
    // The base class has already run by now, even for a repeated step. Only the script variable
    // and callback are held back, so scripts do not hear the same step twice in a row.
    if (curStep == lastStepHit) return;
    lastStepHit = curStep;
    setOnScripts("curStep", curStep);
    callOnScripts("onStepHit");
}

void PlayState::beatHit() {
    // Unlike the step check, this also refuses beats lower than the last one, so a song position
    // that slips back does not replay beats. The base call sits behind this check too.
    if (lastBeatHit >= curBeat) return;
    if (generatedMusic && notes) {
        // The direction follows the scroll setting, as the same distance from the receptors lies
        // on opposite sides in the two modes.
        sortByY(notes->members->items, ClientPrefs::data->downScroll ? OrbSort::ASCENDING : OrbSort::DESCENDING);
    }
    for (HealthIcon* icon : {iconP1.get(), iconP2.get()}) {
        if (!icon) continue;
        // The hitbox is updated after the scale because it depends on it.
        icon->scale->set(1.2, 1.2);
        icon->updateHitbox();
    }
    characterBopper(curBeat);
    MusicBeatState::beatHit();
    lastBeatHit = curBeat;
    setOnScripts("curBeat", curBeat);
    callOnScripts("onBeatHit");
}

void PlayState::sectionHit() {
    // A missing section skips the camera, tempo and section variables, but the base call and the
    // script callback below still run.
    const rt::Value section = sectionAt(curSection);
    if (!section.isNull()) {
        if (generatedMusic && !endingSong && !isCameraOnForcedPos) moveCameraSection();
        // The limit is tested before the step is added, so the zoom can end slightly above it:
        // 1.34 plus 0.015 gives 1.355, and the next section adds nothing until the zoom has
        // dropped again. The HUD camera has no limit of its own and follows this same test.
        if (camZooming && OrbG::camera->zoom < 1.35 && ClientPrefs::data->camZooms) {
            OrbG::camera->set_zoom(OrbG::camera->zoom + 0.015 * camZoomingMult);
            if (camHUD) camHUD->set_zoom(camHUD->zoom + 0.03 * camZoomingMult);
        }
        if (rt::getField(section, "changeBPM").toBool()) {
            // The tempo is set first, so that the three values handed to scripts are read after
            // the change.
            Conductor::set_bpm(rt::getField(section, "bpm").toFloat());
            setOnScripts("curBpm", Conductor::bpm);
            setOnScripts("crochet", Conductor::crochet);
            setOnScripts("stepCrochet", Conductor::stepCrochet);
        }
        setOnScripts("mustHitSection", rt::getField(section, "mustHitSection"));
        setOnScripts("altAnim", rt::getField(section, "altAnim"));
        setOnScripts("gfSection", rt::getField(section, "gfSection"));
    }
    MusicBeatState::sectionHit();
    setOnScripts("curSection", curSection);
    callOnScripts("onSectionHit");
}

void PlayState::characterBopper(int32_t beat) {
    // Only this character's interval is scaled by gfSpeed: a speed of 2 with a dance every 2 beats
    // means beats 0, 4, 8. A speed of 0 makes the interval 0, which danceOnBeat takes as every
    // beat.
    if (gf) danceOnBeat(gf.get(), beat, gfSpeed * gf->danceEveryNumBeats);
    if (boyfriend) danceOnBeat(boyfriend.get(), beat, boyfriend->danceEveryNumBeats);
    if (dad) danceOnBeat(dad.get(), beat, dad->danceEveryNumBeats);
}

void PlayState::playerDance() {
    if (!boyfriend) return;
    const double pitch = OrbG::sound->music ? OrbG::sound->music->get_pitch() : 1;
    const std::optional<std::string>& anim = boyfriend->getAnimationName();
    // The wait shrinks as the pitch rises. With a stepCrochet of 150 and a singDuration of 4,
    // holdTimer must pass 0.66 at pitch 1 and 0.33 at pitch 2. Animations ending in "miss" are not
    // ended here.
    if (boyfriend->holdTimer > Conductor::stepCrochet * (0.0011 / pitch) * boyfriend->singDuration &&
        startsWith(anim, "sing") && !endsWith(anim, "miss"))
        boyfriend->dance();
}

void PlayState::moveCameraSection(std::optional<int32_t> section) {
    // Without an argument the current section is used, and a negative index is raised to 0.
    const rt::Value chosen = sectionAt(std::max(0, section.value_or(curSection)));
    if (chosen.isNull()) return;
    // This flag is tested before mustHitSection, so it wins when both are set. Scripts are called
    // after the target has moved, so a position they set in the callback is not overwritten here.
    if (gf && rt::getField(chosen, "gfSection").toBool()) {
        moveCameraToGirlfriend();
        callOnScripts("onMoveCamera", {"gf"});
        return;
    }
    const bool isDad = rt::getField(chosen, "mustHitSection").toBool() != true;
    moveCamera(isDad);
    callOnScripts("onMoveCamera", {isDad ? "dad" : "boyfriend"});
}

void PlayState::moveCamera(bool isDad) {
    if (!camFollow) return;
    const auto offset = [](const rt::Ref<rt::Array>& list, int32_t i) { return list ? list->get(i).toFloat() : 0.0; };
    if (isDad) {
        if (!dad) return;
        // The point is given back with put() only after its coordinates have been read; it must
        // not be used past that call.
        const rt::Ref<OrbBasePoint> mid = dad->getMidpoint();
        camFollow->setPosition(mid->x + 150, mid->y - 100);
        mid->put();
        camFollow->x += dad->cameraPosition->get(0).toFloat() + offset(opponentCameraOffset, 0);
        camFollow->y += dad->cameraPosition->get(1).toFloat() + offset(opponentCameraOffset, 1);
        tweenCamIn();
        return;
    }
    if (!boyfriend) return;
    const rt::Ref<OrbBasePoint> mid = boyfriend->getMidpoint();
    camFollow->setPosition(mid->x - 100, mid->y - 100);
    mid->put();
    // The horizontal camera position is mirrored for this side, but the stage offset is not: a
    // position of 30 with an offset of 10 moves the target left by 20, where the other branch
    // would move it right by 40.
    camFollow->x -= boyfriend->cameraPosition->get(0).toFloat() - offset(boyfriendCameraOffset, 0);
    camFollow->y += boyfriend->cameraPosition->get(1).toFloat() + offset(boyfriendCameraOffset, 1);
    // This undoes the zoom of tweenCamIn. A tween still running blocks a new one, so the two
    // directions do not pull on the zoom together; the done callback clears cameraTwn to allow the
    // next.
    if (songName == "tutorial" && !cameraTwn && OrbG::camera->zoom != 1) {
        const rt::Ref<OwnerLink<PlayState>> link = _link;
        cameraTwn = OrbTween::tween(rt::Value(OrbG::camera), PlayStateTweening::record({{"zoom", 1}}),
                                    Conductor::stepCrochet * 4 / 1000,
                                    PlayStateTweening::options(PlayStateTweening::ease("elasticInOut"), 0,
                                                               PlayStateTweening::onDone("cameraTwnDone", [link] {
                                                                   // The callback holds the link rather than the state,
                                                                   // so a tween that ends when the link has no target
                                                                   // does nothing.
                                                                   PlayState* self = link->target;
                                                                   if (!self) return;
                                                                   self->cameraTwn = nullptr;
                                                               })));
    }
}

void PlayState::moveCameraToGirlfriend() {
    if (!camFollow || !gf) return;
    const rt::Ref<OrbBasePoint> mid = gf->getMidpoint();
    camFollow->setPosition(mid->x, mid->y);
    mid->put();
    camFollow->x += gf->cameraPosition->get(0).toFloat() + (girlfriendCameraOffset ? girlfriendCameraOffset->get(0).toFloat() : 0);
    camFollow->y += gf->cameraPosition->get(1).toFloat() + (girlfriendCameraOffset ? girlfriendCameraOffset->get(1).toFloat() : 0);
    tweenCamIn();
}

void PlayState::tweenCamIn() {
    // Does nothing outside the tutorial, while a zoom tween runs, or once the zoom is already at
    // its goal. The tween lasts four steps: a stepCrochet of 150 ms gives 0.6 seconds.
    if (songName != "tutorial" || cameraTwn || OrbG::camera->zoom == 1.3) return;
    const rt::Ref<OwnerLink<PlayState>> link = _link;
    cameraTwn = OrbTween::tween(rt::Value(OrbG::camera), PlayStateTweening::record({{"zoom", 1.3}}),
                                Conductor::stepCrochet * 4 / 1000,
                                PlayStateTweening::options(PlayStateTweening::ease("elasticInOut"), 0,
                                                           PlayStateTweening::onDone("cameraTwnDone", [link] {
                                                               PlayState* self = link->target;
                                                               if (!self) return;
                                                               self->cameraTwn = nullptr;
                                                           })));
}
