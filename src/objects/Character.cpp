/*
 * Loads a character from its JSON file and runs its animations, either on the sprite's own
 * controller or on a separate atlas object. `changeCharacter` loads the data, works out the idle
 * style and starts the first dance. From then on `update` decides when singing, special and miss
 * animations give way to `dance`, and `playAnim` carries out each choice together with its offset.
 * `isAnimationNull` guards the methods that read the current animation. `draw` either draws the
 * sprite or passes its state to the atlas and draws that.
 */
#include "objects/Character.h"

#include <algorithm>
#include <cmath>

#include "backend/Conductor.h"
#include "backend/GameFiles.h"
#include "backend/GameLog.h"
#include "backend/Paths.h"
#include "backend/Song.h"
#include "backend/animation/VorpaAnimationController.h"
#include "orb/OrbG.h"
#include "orb/math/OrbRandom.h"
#include "orb/sound/OrbSound.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "orb/util/OrbDestroyUtil.h"
#include "runtime/BoundedSort.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"
#include "runtime/Json.h"
#include "states/PlayState.h"
#include "states/stages/objects/GunnersBG.h"

// Writable from scripts; names the file that stands in when a character's own file does not exist.
std::string Character::DEFAULT_CHARACTER = "bf";

namespace {

// Null text has no prefix, so callers can pass the current animation name unchecked.
bool startsWith(const std::optional<std::string>& text, std::string_view prefix) {
    return text && text->starts_with(prefix);
}
bool endsWith(const std::optional<std::string>& text, std::string_view suffix) {
    return text && text->ends_with(suffix);
}

}  // namespace

// The controller is installed before `changeCharacter`, because loading and the first dance work
// on it.
Character::Character(double x, double y, const std::string& character, bool isPlayer) : OrbSprite(x, y) {
    animation = rt::make<VorpaAnimationController>(this);
    this->isPlayer = isPlayer;
    changeCharacter(character);
    // These cases come after `changeCharacter`, which resets `skipDance` to false.
    if (curCharacter == "vira-speaker") {
        skipDance = true;
        loadMappedAnims();
        playAnim("shoot1");
    } else if (curCharacter == "vira-darevu" || curCharacter == "deduvez-darevu") {
        skipDance = true;
    }
}

void Character::changeCharacter(const std::string& character) {
    // Fresh containers keep the previous character's animations and offsets from leaking into the
    // new one.
    animationsArray = rt::make<rt::Array>();
    animOffsets = rt::make<rt::StringMap>();
    curCharacter = character;
    std::string path = Paths::getPath("characters/" + character + ".json", "TEXT", std::nullopt, true);
    if (GameFiles::exists(path)) {
        clearMissingMark();
    } else {
        // `curCharacter` keeps the requested name even though the default character's file is
        // loaded, so checks by name still see the requested one.
        path = Paths::getSharedPath("characters/" + DEFAULT_CHARACTER + ".json");
        missingCharacter = true;
        // Repeated failures replace the message instead of piling up texts.
        if (missingText) missingText->destroy();
        missingText = rt::make<OrbText>(0, 0, 300, "ERROR:\n" + character + ".json", 16);
        missingText->set_alignment("center");
    }
    try {
        const std::optional<std::string> text = GameFiles::readText(path);
        if (!text) throw rt::Error(rt::Value("Cannot read " + path));
        loadCharacterFile(rt::Json::parse(*text));
    } catch (const std::exception& error) {
        // A failure caught here is logged and the setup below still runs with whatever was loaded.
        GameLog::trace("Error loading character file of \"" + character + "\": " + error.what());
    }
    skipDance = false;
    // One miss animation out of the four is enough.
    hasMissAnimations = hasAnimation("singLEFTmiss") || hasAnimation("singDOWNmiss") || hasAnimation("singUPmiss") ||
                        hasAnimation("singRIGHTmiss");
    // Must precede `dance`, which reads `danceIdle` to choose between the two idle styles.
    recalculateDanceIdle();
    dance();
}

void Character::clearMissingMark() {
    missingCharacter = false;
    missingText = OrbDestroyUtil::destroy(missingText);
}

// Builds the name in a shared buffer: with the suffix "-alt", "idle" becomes "idle-alt". The
// returned reference is overwritten by the next call.
const std::string& Character::suffixed(const char* base) {
    _danceName.assign(base).append(idleSuffix);
    return _danceName;
}

void Character::dance() {
    // A special animation must have its flag cleared before this call, or the dance is refused.
    if (debugMode || skipDance || specialAnim) return;
    if (danceIdle) {
        // Flips before choosing, so a character whose `danced` is false starts with "danceRight".
        danced = !danced;
        playAnim(suffixed(danced ? "danceRight" : "danceLeft"));
    } else if (hasAnimation(suffixed("idle"))) {
        // `_danceName` still holds the suffixed idle name built in the condition.
        playAnim(_danceName);
    }
}

void Character::playAnim(const std::string& animName, bool force, bool reversed, int32_t frame) {
    // Every play clears the flag, so a caller that wants a special animation sets `specialAnim`
    // after this call.
    specialAnim = false;
    if (isAnimateAtlas) {
        if (atlas) {
            atlas->anim->play(animName, force, reversed, frame);
            // Lets the atlas take up the new animation without advancing time.
            atlas->update(0);
        }
    } else {
        animation->play(animName, force, reversed, frame);
    }
    _lastPlayedAnimation = animName;
    // An animation without an entry keeps the offset of the one before it.
    if (const rt::Value entry = animOffsets->get(animName); rt::Array* pair = entry.asArray())
        offset->set(pair->get(0).toFloat(), pair->get(1).toFloat());

    // Keeps the sway in step with singing: "singLEFT" sets `danced`, so the next dance flips it
    // and plays "danceLeft"; "singRIGHT" leads to "danceRight". Up and down swap the side.
    if (curCharacter == "gf" || curCharacter.starts_with("gf-")) {
        if (animName == "singLEFT") danced = true;
        else if (animName == "singRIGHT") danced = false;
        if (animName == "singUP" || animName == "singDOWN") danced = !danced;
    }
}

void Character::addOffset(const std::string& name, double x, double y) {
    // A second offset under the same name replaces the first.
    animOffsets->set(name, rt::Value(rt::make<rt::Array>(std::initializer_list<rt::Value>{x, y})));
}

void Character::quickAnimAdd(const std::string& name, const std::string& anim) {
    // Registers on the sprite's controller at 24 fps, without looping.
    animation->addByPrefix(name, anim, 24, false);
}

void Character::recalculateDanceIdle() {
    const bool lastDanceIdle = danceIdle;
    danceIdle = hasAnimation("danceLeft" + idleSuffix) && hasAnimation("danceRight" + idleSuffix);
    // During setup the idle style alone sets the beat interval. Later calls adjust the current
    // interval only when the style changes, which preserves a customised value.
    if (settingCharacterUp) {
        danceEveryNumBeats = danceIdle ? 1 : 2;
    } else if (lastDanceIdle != danceIdle) {
        // Changing to the two-sided dance halves the interval, changing back doubles it. An
        // interval of 4 becomes 2, 3 becomes 1.5 and rounds to 2, and 1 stays 1 through the lower
        // limit.
        const double beats = danceIdle ? danceEveryNumBeats / 2.0 : danceEveryNumBeats * 2.0;
        danceEveryNumBeats = static_cast<int32_t>(std::floor(std::max(beats, 1.0) + 0.5));
    }
    settingCharacterUp = false;
}

void Character::loadMappedAnims() {
    try {
        const rt::Value chart = Song::loadedSongName
                                    ? Song::getChart("picospeaker", Paths::formatToSongPath(*Song::loadedSongName))
                                    : rt::Value();
        if (const rt::Array* sections = chart.isNull() ? nullptr : rt::getField(chart, "notes").asArray())
            for (const rt::Value& section : sections->items)
                if (const rt::Array* notes = rt::getField(section, "sectionNotes").asArray())
                    for (const rt::Value& note : notes->items) animationNotes->push(note);
    } catch (const rt::Error&) {
        // A song without the speaker's chart simply has no cues.
    }
    // The tank stage's running soldiers are shot on the same cues.
    GunnersBG::animationNotes = animationNotes;
    const rt::Ref<rt::Array> notes = animationNotes;
    // `takeSpeakerCue` looks only at the front entry, so the cues must be in time order.
    rt::boundedSort(notes->items, [](const rt::Value& a, const rt::Value& b) { return sortAnims(a, b) < 0; });
}

// Compares the first element of each note, its time: 500 against 750 gives -1. An entry that is
// not an array counts as time 0.
int32_t Character::sortAnims(const rt::Value& obj1, const rt::Value& obj2) {
    const auto time = [](const rt::Value& entry) {
        const rt::Array* list = entry.asArray();
        return list ? list->get(0).toFloat() : 0.0;
    };
    const double a = time(obj1);
    const double b = time(obj2);
    return a < b ? -1 : a > b ? 1 : 0;
}

bool Character::isAnimationNull() const {
    // The tests run in this order so that a missing atlas is never dereferenced; the methods below
    // rely on this check before they touch the atlas or the current animation.
    if (isAnimateAtlas) return !atlas || !atlas->anim->curInstance || !atlas->anim->get_curSymbol();
    return !animation->get_curAnim();
}

bool Character::isAnimationFinished() const {
    // No animation counts as not finished, so nothing is triggered by its end.
    if (isAnimationNull()) return false;
    return isAnimateAtlas ? atlas->anim->get_finished() : animation->get_curAnim()->finished;
}

void Character::finishAnimation() {
    if (isAnimationNull()) return;
    // Frames count from 0, so the last one is the length minus 1.
    if (isAnimateAtlas) atlas->anim->set_curFrame(atlas->anim->get_length() - 1);
    else animation->get_curAnim()->finish();
}

bool Character::get_animPaused() const {
    if (isAnimationNull()) return false;
    return isAnimateAtlas ? !atlas->anim->isPlaying : animation->get_curAnim()->paused;
}

bool Character::set_animPaused(bool value) {
    // With nothing playing the request is dropped, though the value is still returned.
    if (isAnimationNull()) return value;
    if (!isAnimateAtlas) animation->get_curAnim()->paused = value;
    else if (value) atlas->pauseAnimation();
    else atlas->resumeAnimation();
    return value;
}

void Character::update(double elapsed) {
    if (isAnimateAtlas && atlas) atlas->update(elapsed);
    // In debug mode or without an animation, the timers and automatic changes below are skipped.
    if (debugMode || isAnimationNull()) {
        OrbSprite::update(elapsed);
        return;
    }
    endSpecialAnimations(elapsed);
    if (curCharacter == "vira-speaker") takeSpeakerCue();

    // The timer grows while a "sing" animation plays. A player's is cleared as soon as another
    // animation runs; the others' is cleared after the dance below.
    if (startsWith(getAnimationName(), "sing")) holdTimer += elapsed;
    else if (isPlayer) holdTimer = 0;
    const double pitch = OrbG::sound && OrbG::sound->music ? OrbG::sound->music->get_pitch() : 1;
    // With `stepCrochet` 150, `singDuration` 4 and pitch 1 the limit is 0.66; at pitch 2 it is
    // 0.33, so faster music shortens the hold.
    if (!isPlayer && holdTimer >= 0.0011 / pitch * Conductor::stepCrochet * singDuration) {
        dance();
        holdTimer = 0;
    }

    if (const std::optional<std::string>& name = getAnimationName(); name && isAnimationFinished()) {
        // A finished "singLEFT" continues as "singLEFT-loop" if that animation exists.
        _loopName.assign(*name).append("-loop");
        if (hasAnimation(_loopName)) playAnim(_loopName);
    }
    OrbSprite::update(elapsed);
}

void Character::endSpecialAnimations(double elapsed) {
    // While the timer runs it takes precedence: a special animation that finishes early is held
    // until the time is up.
    if (heyTimer > 0) {
        // Scaled by the playback rate: at rate 2 a timer of 0.6 runs out after 0.3 of elapsed
        // time.
        heyTimer -= elapsed * (PlayState::instance ? PlayState::instance->playbackRate : 1);
        if (heyTimer <= 0) {
            const std::optional<std::string>& name = getAnimationName();
            if (specialAnim && (name == "hey" || name == "cheer")) {
                // Cleared first, since `dance` returns at once while the flag is set.
                specialAnim = false;
                dance();
            }
            heyTimer = 0;
        }
    } else if (specialAnim && isAnimationFinished()) {
        specialAnim = false;
        dance();
    } else if (endsWith(getAnimationName(), "miss") && isAnimationFinished()) {
        dance();
        // Moves the idle just started to its end, so it does not play through after a miss.
        finishAnimation();
    }
}

void Character::takeSpeakerCue() {
    auto& cues = animationNotes->items;
    if (!cues.empty()) {
        const rt::Array* cue = cues.front().asArray();
        // At most one cue is taken per update; further cues already due wait for the next updates.
        if (Conductor::songPosition > (cue ? cue->get(0).toFloat() : 0)) {
            // A second note value of 3 picks shot 3 or 4; a value of 2 picks shot 1 or 2.
            const int32_t shot = (cue && cue->get(1).toFloat() > 2 ? 3 : 1) + OrbG::random->int_(0, 1);
            playAnim("shoot" + std::to_string(shot), true);
            // `cue` points into this front entry, so the entry is removed only after its last use.
            cues.erase(cues.begin());
        }
    }
    if (isAnimationFinished() && _lastPlayedAnimation) {
        // The shot's last three frames cycle; an atlas counts the frames of its own player.
        const rt::Ref<OrbAnimation> current = animation->get_curAnim();
        const int32_t frames = isAnimateAtlas ? atlas->anim->get_length() : current ? current->get_numFrames() : 0;
        // A shot of 12 frames restarts at frame 9, plays to 11 and repeats until the next cue.
        playAnim(*_lastPlayedAnimation, false, false, frames - 3);
    }
}

void Character::draw() {
    // The missing-character tint lasts for this draw only; the saved values are put back
    // afterwards. An alpha of 0.5 is drawn at 0.3.
    const double lastAlpha = alpha;
    const uint32_t lastColor = color;
    if (missingCharacter) {
        set_alpha(alpha * 0.6);
        set_color(0xFF000000);
    }
    bool drew = true;
    if (isAnimateAtlas) {
        drew = atlas && atlas->anim->curInstance;
        if (drew) {
            // Copied after the tint is applied, so the atlas shows it as well.
            copyAtlasValues();
            atlas->draw();
        }
    } else {
        OrbSprite::draw();
    }
    set_alpha(lastAlpha);
    set_color(lastColor);
    // No message appears over an atlas that had nothing to draw.
    if (missingCharacter && missingText && visible && drew) {
        getMidpoint(_midpoint);
        // Half of the text's width of 300, which centres it on the character.
        missingText->x = _midpoint->x - 150;
        missingText->y = _midpoint->y - 10;
        missingText->draw();
    }
}

// Runs at each atlas draw, so a value set directly on the atlas, such as its position or alpha, is
// overwritten by the character's own.
void Character::copyAtlasValues() {
    if (!atlas) return;
    atlas->set_cameras(get_cameras());
    atlas->scrollFactor = scrollFactor;
    atlas->scale = scale;
    atlas->offset = offset;
    atlas->origin = origin;
    atlas->colorTransform = colorTransform;
    atlas->x = x;
    atlas->y = y;
    atlas->set_angle(angle);
    atlas->set_alpha(alpha);
    atlas->set_visible(visible);
    atlas->set_flipX(flipX);
    atlas->set_flipY(flipY);
    atlas->shader = shader;
    atlas->set_antialiasing(antialiasing);
    atlas->set_color(color);
}

void Character::destroy() {
    // The extra objects belong to this character and are released before the base sprite.
    atlas = OrbDestroyUtil::destroy(atlas);
    missingText = OrbDestroyUtil::destroy(missingText);
    OrbSprite::destroy();
}

RT_REFLECT(Character, "objects.Character", OrbSprite) {
    using C = Character;
    r.construct([](rt::Args a) {
        // An omitted name means "bf", whatever `DEFAULT_CHARACTER` holds at the time.
        return rt::make<C>(a.num(0), a.num(1), a.str(2, "bf"), a.flag(3, false));
    });
    r.staticField("DEFAULT_CHARACTER", &C::DEFAULT_CHARACTER);
    r.field("animOffsets", &C::animOffsets);
    r.field("debugMode", &C::debugMode);
    r.field("extraData", &C::extraData);
    r.field("isPlayer", &C::isPlayer);
    r.field("curCharacter", &C::curCharacter);
    r.field("holdTimer", &C::holdTimer);
    r.field("heyTimer", &C::heyTimer);
    r.field("specialAnim", &C::specialAnim);
    r.field("animationNotes", &C::animationNotes);
    r.field("stunned", &C::stunned);
    r.field("singDuration", &C::singDuration);
    r.field("idleSuffix", &C::idleSuffix);
    r.field("danceIdle", &C::danceIdle);
    r.field("skipDance", &C::skipDance);
    r.field("healthIcon", &C::healthIcon);
    r.field("animationsArray", &C::animationsArray);
    r.field("positionArray", &C::positionArray);
    r.field("cameraPosition", &C::cameraPosition);
    r.field("healthColorArray", &C::healthColorArray);
    r.field("missingCharacter", &C::missingCharacter);
    r.field("missingText", &C::missingText);
    r.field("hasMissAnimations", &C::hasMissAnimations);
    r.field("vocalsFile", &C::vocalsFile);
    r.field("imageFile", &C::imageFile);
    r.field("jsonScale", &C::jsonScale);
    r.field("noAntialiasing", &C::noAntialiasing);
    r.field("originalFlipX", &C::originalFlipX);
    r.field("editorIsPlayer", &C::editorIsPlayer);
    r.field("_lastPlayedAnimation", &C::_lastPlayedAnimation);
    r.property("animPaused", &C::get_animPaused, &C::set_animPaused);
    r.field("danced", &C::danced);
    r.field("danceEveryNumBeats", &C::danceEveryNumBeats);
    r.field("settingCharacterUp", &C::settingCharacterUp);
    r.field("isAnimateAtlas", &C::isAnimateAtlas);
    r.field("atlas", &C::atlas);
    r.method("dance", &C::dance);
    // The defaults stand for `force`, `reversed` and `frame`.
    r.method("playAnim", &C::playAnim, {false, false, 0});
    // `sortAnims` is static, so the wrapper takes the instance and ignores it.
    r.method("sortAnims", [](C*, const rt::Value& obj1, const rt::Value& obj2) { return C::sortAnims(obj1, obj2); });
    r.method("addOffset", &C::addOffset, {0.0, 0.0});
    r.method("hasAnimation", &C::hasAnimation);
    r.method("quickAnimAdd", &C::quickAnimAdd);
    r.method("changeCharacter", &C::changeCharacter);
    r.method("isAnimationNull", &C::isAnimationNull);
    r.method("finishAnimation", &C::finishAnimation);
    r.method("loadMappedAnims", &C::loadMappedAnims);
    r.method("copyAtlasValues", &C::copyAtlasValues);
    r.method("getAnimationName", &C::getAnimationName);
    r.method("loadCharacterFile", &C::loadCharacterFile);
    r.method("isAnimationFinished", &C::isAnimationFinished);
    r.method("recalculateDanceIdle", &C::recalculateDanceIdle);
    r.method("update", &C::update);
    r.method("draw", &C::draw);
    r.method("destroy", &C::destroy);
}
