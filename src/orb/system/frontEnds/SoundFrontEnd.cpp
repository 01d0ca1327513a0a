/*
 * Plays, pools and controls the game's sounds under one master volume and mute flag. `play`,
 * `load` and `stream` take an object from `list`, load it and pass it through `loadHelper`, which
 * sets volume and group; music lives apart in its own object, so calls that affect all sounds
 * handle `music` first and then walk the list. Changes through `set_volume`, `changeVolume` and
 * `toggleMuted` are reported to `volumeHandler`, and the last two also show the tray. `update`
 * runs the sounds and then reads the hot keys.
 */
#include "orb/system/frontEnds/SoundFrontEnd.h"

#include <algorithm>
#include <cmath>

#include "orb/OrbG.h"
#include "orb/OrbGame.h"
#include "orb/group/GroupSlots.h"
#include "orb/input/keyboard/OrbKeyboard.h"
#include "orb/system/debug/log/LogStyle.h"
#include "orb/system/ui/OrbSoundTray.h"
#include "orb/util/OrbSave.h"
#include "platform/assets/Assets.h"
#include "runtime/Function.h"
#include "runtime/Error.h"

namespace {

// Builds the codes as a runtime array because the key fields are reflected, which lets a script
// read or replace them.
rt::Ref<rt::Array> keyCodes(std::initializer_list<int32_t> codes) {
    auto array = rt::make<rt::Array>();
    for (int32_t code : codes) array->push(rt::Value(code));
    return array;
}

// Without a keyboard object no key counts as released, so the hot keys simply do nothing.
bool anyJustReleased(const rt::Ref<rt::Array>& keys) { return OrbG::keys && OrbG::keys->anyJustReleased(keys); }

}  // namespace

SoundFrontEnd::SoundFrontEnd()
    : volumeUpKeys(keyCodes({187, 107})),     // PLUS, NUMPADPLUS
      volumeDownKeys(keyCodes({189, 109})),   // MINUS, NUMPADMINUS
      muteKeys(keyCodes({48, 96})) {          // ZERO, NUMPADZERO
    // The in-class defaults (volume 1, not muted) are already set when this body runs, so saved
    // values overwrite them and absent ones leave them in place.
    loadSavedPrefs();
}

// Runs `fn` on the members of the pool, and does nothing when the list or its member array is
// gone. The music is not in this walk unless it was also added to the list, so callers treat it
// separately.
template <class F>
void SoundFrontEnd::eachSound(F fn) {
    if (!list || !list->members) return;
    list->forEachMember([&](OrbSound* sound) { fn(*sound); });
}

// Null until the game object exists, so callers must check the result.
OrbSoundTray* SoundFrontEnd::get_soundTray() const { return OrbG::game ? OrbG::game->soundTray.get() : nullptr; }

// Reports what is heard, not what is stored: with the volume at 0.6, a muted service sends 0 and
// an unmuted one sends 0.6.
void SoundFrontEnd::tellVolumeHandler(double value) {
    if (!volumeHandler.isNull()) rt::callValue(volumeHandler, rt::Value(muted ? 0.0 : value));
}

double SoundFrontEnd::set_volume(double value) {
    // A NaN is no volume: it is ignored, and the volume stays what it was.
    if (std::isnan(value)) return volume;
    const double clamped = std::clamp(value, 0.0, 1.0);
    // The handler runs before the new value is stored, so a handler that reads `volume` still sees
    // the old one. If it sets the volume itself, the assignment below overrides that.
    tellVolumeHandler(clamped);
    volume = clamped;
    return clamped;
}

rt::Ref<OrbSound> SoundFrontEnd::play(const rt::Value& embeddedSound, double soundVolume, bool looped,
                                      OrbSoundGroup* group, bool autoDestroy, const rt::Value& onComplete) {
    rt::Value asset = embeddedSound;
    // Only a string is looked up as an asset id; other values go to the sound object as they are.
    // An unknown id is logged by `cache`, and the call goes on with a null sound.
    if (asset.isString()) asset = rt::Value(cache(asset.toString()));
    // None when a script broke the list so that it refuses new sounds: a script error, not a crash.
    const rt::Ref<OrbSound> sound(list->recycle([] { return rt::make<OrbSound>(); }));
    sound->loadEmbedded(asset, looped, autoDestroy, onComplete);
    return rt::Ref<OrbSound>(loadHelper(sound.get(), soundVolume, group, true));
}

rt::Ref<OrbSound> SoundFrontEnd::load(const rt::Value& embeddedSound, double soundVolume, bool looped,
                                      OrbSoundGroup* group, bool autoDestroy, bool autoPlay, const rt::Value& url,
                                      const rt::Value& onComplete, const rt::Value& onLoad) {
    // One source is enough. When both are given the embedded sound wins and the URL is not used.
    if (embeddedSound.isNull() && url.isNull()) {
        OrbG::log->advanced(rt::Value("OrbG.sound.load() requires either\nan embedded sound or a URL to work."),
                            LogStyle::WARNING, true);
        return nullptr;
    }
    const rt::Ref<OrbSound> sound(list->recycle([] { return rt::make<OrbSound>(); }));
    if (!embeddedSound.isNull()) {
        sound->loadEmbedded(embeddedSound, looped, autoDestroy, onComplete);
        loadHelper(sound.get(), soundVolume, group, autoPlay);
        // An embedded sound needs no waiting, so `onLoad` is called at once, after any automatic
        // start, and only if the object really holds a sound.
        if (!onLoad.isNull() && sound->_sound) rt::callValue(onLoad);
        return sound;
    }
    rt::Value loaded = onLoad;
    // A stream cannot start before its data is there, so the start is moved into the load
    // callback, ahead of the caller's own `onLoad`. The callback holds a reference that keeps the
    // sound object alive until then.
    if (autoPlay)
        loaded = rt::Value(rt::makeFunction("onLoad", 0, [sound, onLoad](std::span<const rt::Value>) {
            sound->play();
            if (!onLoad.isNull()) rt::callValue(onLoad);
            return rt::Value();
        }));
    sound->loadStream(url.toString(), looped, autoDestroy, onComplete, loaded);
    // `autoPlay` is left at its default of false here, because the callback above does the
    // starting.
    return rt::Ref<OrbSound>(loadHelper(sound.get(), soundVolume, group));
}

rt::Ref<OrbSound> SoundFrontEnd::stream(const std::string& url, double soundVolume, bool looped, OrbSoundGroup* group,
                                        bool autoDestroy, const rt::Value& onComplete, const rt::Value& onLoad) {
    // The null embedded sound sends `load` down its URL branch, and the `true` asks for a start on
    // arrival.
    return load(rt::Value(), soundVolume, looped, group, autoDestroy, true, rt::Value(url), onComplete, onLoad);
}

// Last step shared by `play` and `load`. The volume is set before the start so that playback
// begins at the requested level, and a null group falls back to the default sound group. The
// returned pointer is the one passed in, so the caller must hold a reference to it.
OrbSound* SoundFrontEnd::loadHelper(OrbSound* sound, double soundVolume, OrbSoundGroup* group, bool autoPlay) {
    if (!sound) rt::throwNullReference();
    sound->set_volume(soundVolume);
    if (autoPlay) sound->play();
    sound->set_group(group ? group : defaultSoundGroup.get());
    return sound;
}

void SoundFrontEnd::playMusic(const rt::Value& embeddedMusic, double musicVolume, bool looped, OrbSoundGroup* group) {
    // The same object serves track after track, so a track still active is stopped before the next
    // one is loaded into it.
    if (!music) music = rt::make<OrbSound>();
    else if (music->active) music->stop();
    music->loadEmbedded(embeddedMusic, looped);
    music->set_volume(musicVolume);
    // This mark is what makes an unforced `destroy` leave the music alone.
    music->persist = true;
    music->set_group(group ? group : defaultMusicGroup.get());
    music->play();
}

rt::Ref<platform::Sound> SoundFrontEnd::cache(const std::string& id) {
    // An id registered under either type is accepted, and both are fetched by the same call.
    if (platform::Assets::exists(id, "SOUND") || platform::Assets::exists(id, "MUSIC"))
        return platform::Assets::getSound(id, true);
    OrbG::log->advanced(rt::Value("Could not find a Sound asset with an ID of '" + id + "'."), LogStyle::ERROR, true);
    return nullptr;
}

void SoundFrontEnd::cacheAll() {
    // Walks only the ids listed as SOUND; those listed just as MUSIC are left to be loaded when
    // asked for.
    for (const std::string& id : platform::Assets::list("SOUND")) cache(id);
}

void SoundFrontEnd::pause() {
    // Only sounds that both exist and are active are paused, which passes over pooled objects
    // waiting for reuse.
    if (music && music->exists && music->active) music->pause();
    eachSound([](OrbSound& sound) {
        if (sound.exists && sound.active) sound.pause();
    });
}

void SoundFrontEnd::resume() {
    // Unlike `pause`, this does not ask for `active`, so inactive sounds that still exist get the
    // call too.
    if (music && music->exists) music->resume();
    eachSound([](OrbSound& sound) {
        if (sound.exists) sound.resume();
    });
}

void SoundFrontEnd::destroy(bool force) {
    if (music && (force || !music->persist)) {
        destroySound(music.get());
        // With the reference dropped, the next `playMusic` creates a new object.
        music = nullptr;
    }
    releaseDestroyedSounds();
    eachSound([force, this](OrbSound& sound) {
        if (force || !sound.persist) destroySound(&sound);
    });
}

// A group a script took away holds no sounds.
void SoundFrontEnd::leaveDefaultGroups(OrbSound* sound) {
    if (defaultMusicGroup) defaultMusicGroup->remove(sound);
    if (defaultSoundGroup) defaultSoundGroup->remove(sound);
}

void SoundFrontEnd::releaseDestroyedSounds() {
    if (!list || !list->members) return;
    // Goes from the last slot to the first, so a removal that closes its gap shifts only slots
    // already visited.
    for (int32_t i = slotCount(*list) - 1; i >= 0; --i) {
        OrbSound* sound = list->member(i);
        if (!sound || sound->exists) continue;
        // The list may hold the last reference: keep the sound alive until it is out of all three.
        const rt::Ref<OrbSound> keep(sound);
        leaveDefaultGroups(sound);
        list->remove(sound, true);
    }
}

// Takes the sound out of the two default groups but not out of `list`, where it stays for
// recycling, nor out of a group supplied by the caller. Null is ignored.
void SoundFrontEnd::destroySound(OrbSound* sound) {
    if (!sound) return;
    leaveDefaultGroups(sound);
    sound->destroy();
}

void SoundFrontEnd::toggleMuted() {
    muted = !muted;
    // Sent after the flag has flipped, so the handler gets the new audible level: 0 on muting, the
    // stored volume on unmuting.
    tellVolumeHandler(volume);
    showSoundTray(true);
}

void SoundFrontEnd::changeVolume(double amount) {
    // Cleared before `set_volume`, so the handler is told the real level instead of 0. Lowering
    // the volume unmutes as well.
    muted = false;
    // Steps beyond the range are clamped: 0.95 plus 0.1 gives 1, and 0.05 minus 0.1 gives 0.
    set_volume(volume + amount);
    showSoundTray(amount > 0);
}

void SoundFrontEnd::showSoundTray(bool up) {
    if (OrbSoundTray* tray = get_soundTray(); tray && soundTrayEnabled) tray->show(up);
}

void SoundFrontEnd::update(double elapsed) {
    // Held while they run: a sound's end may run a script that takes them away.
    if (const rt::Ref<OrbSound> playing = music; playing && playing->active) playing->update(elapsed);
    if (const auto sounds = list; sounds && sounds->active) sounds->update(elapsed);
    // At most one hot key action is taken per update, with mute ahead of up and up ahead of down
    // when several keys are released together.
    if (anyJustReleased(muteKeys)) toggleMuted();
    else if (anyJustReleased(volumeUpKeys)) changeVolume(0.1);
    else if (anyJustReleased(volumeDownKeys)) changeVolume(-0.1);
}

void SoundFrontEnd::onFocus() {
    if (music) music->onFocus();
    eachSound([](OrbSound& sound) { sound.onFocus(); });
}

void SoundFrontEnd::onFocusLost() {
    if (music) music->onFocusLost();
    eachSound([](OrbSound& sound) { sound.onFocusLost(); });
}

void SoundFrontEnd::loadSavedPrefs() {
    // With no bound save the current volume and mute flag stay as they are.
    if (!OrbG::save || !OrbG::save->get_isBound()) return;
    const rt::Value savedVolume = rt::getField(OrbG::save->get_data(), "volume");
    // Goes through the setter, so a stored 1.7 becomes 1 and a NaN changes nothing.
    if (!savedVolume.isNull()) set_volume(savedVolume.toFloat());
    const rt::Value savedMute = rt::getField(OrbG::save->get_data(), "mute");
    if (!savedMute.isNull()) muted = savedMute.toBool();
}

RT_REFLECT(SoundFrontEnd, "orb.system.frontEnds.SoundFrontEnd", rt::Object) {
    r.construct([](rt::Args) { return rt::make<SoundFrontEnd>(); });
    r.field("music", &SoundFrontEnd::music);
    r.field("muted", &SoundFrontEnd::muted);
    r.field("volumeUpKeys", &SoundFrontEnd::volumeUpKeys);
    r.field("volumeDownKeys", &SoundFrontEnd::volumeDownKeys);
    r.field("muteKeys", &SoundFrontEnd::muteKeys);
    r.field("soundTrayEnabled", &SoundFrontEnd::soundTrayEnabled);
    r.property("soundTray", &SoundFrontEnd::get_soundTray);
    r.field("defaultMusicGroup", &SoundFrontEnd::defaultMusicGroup);
    r.field("defaultSoundGroup", &SoundFrontEnd::defaultSoundGroup);
    r.field("list", &SoundFrontEnd::list);
    // Writes by name go through the setter and are clamped and reported, whereas `muted` is a
    // plain field whose change calls no handler.
    r.property("volume", &SoundFrontEnd::volume, &SoundFrontEnd::get_volume, &SoundFrontEnd::set_volume);
    r.functionField("volumeHandler", &SoundFrontEnd::volumeHandler);
    // The listed defaults belong to the trailing parameters: `play` takes six and lists five, so
    // only the sound is required. Keep them equal to the defaults in the class declaration.
    r.method("play", &SoundFrontEnd::play, {1.0, false, rt::Value(), true, rt::Value()});
    r.method("load", &SoundFrontEnd::load,
             {rt::Value(), 1.0, false, rt::Value(), false, false, rt::Value(), rt::Value(), rt::Value()});
    r.method("stream", &SoundFrontEnd::stream, {1.0, false, rt::Value(), true, rt::Value(), rt::Value()});
    r.method("playMusic", &SoundFrontEnd::playMusic, {1.0, true, rt::Value()});
    r.method("cache", &SoundFrontEnd::cache);
    r.method("cacheAll", &SoundFrontEnd::cacheAll);
    r.method("pause", &SoundFrontEnd::pause);
    r.method("resume", &SoundFrontEnd::resume);
    // The cast picks the overload with the `force` flag, since `destroy` also exists without
    // parameters.
    r.method("destroy", static_cast<void (SoundFrontEnd::*)(bool)>(&SoundFrontEnd::destroy), {false});
    r.method("destroySound", &SoundFrontEnd::destroySound);
    r.method("toggleMuted", &SoundFrontEnd::toggleMuted);
    r.method("changeVolume", &SoundFrontEnd::changeVolume);
    r.method("showSoundTray", &SoundFrontEnd::showSoundTray, {false});
    r.method("update", &SoundFrontEnd::update);
    r.method("onFocus", &SoundFrontEnd::onFocus);
    r.method("onFocusLost", &SoundFrontEnd::onFocusLost);
    r.method("loadSavedPrefs", &SoundFrontEnd::loadSavedPrefs);
    r.method("set_volume", &SoundFrontEnd::set_volume);
    r.method("get_soundTray", &SoundFrontEnd::get_soundTray);
    r.method("loadHelper", &SoundFrontEnd::loadHelper, {false});
}
