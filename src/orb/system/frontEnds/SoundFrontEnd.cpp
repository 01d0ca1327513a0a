#include "orb/system/frontEnds/SoundFrontEnd.h"

#include "orb/OrbG.h"
#include "orb/system/debug/log/LogStyle.h"

template <class F>
void SoundFrontEnd::eachSound(F fn) {
    if (music) fn(*music);
    if (!list || !list->members) return;
    list->forEachMember([&](OrbSound* sound) { fn(*sound); });
}

rt::Ref<OrbSound> SoundFrontEnd::load(const rt::Value& embeddedSound, double soundVolume, bool looped,
                                      bool autoDestroy, bool autoPlay, const rt::Value& onComplete) {
    if (embeddedSound.isNull()) {
        OrbG::log->advanced(rt::Value("OrbG.sound.load() requires either\nan embedded sound or a URL to work."),
                            LogStyle::WARNING, true);
        return nullptr;
    }
    OrbSound* sound = list->recycle([] { return rt::make<OrbSound>(); });
    sound->loadEmbedded(embeddedSound, looped, autoDestroy, onComplete);
    return rt::Ref<OrbSound>(loadHelper(sound, soundVolume, autoPlay));
}

OrbSound* SoundFrontEnd::loadHelper(OrbSound* sound, double soundVolume, bool autoPlay) {
    sound->set_volume(soundVolume);
    if (autoPlay) sound->play();
    return sound;
}

void SoundFrontEnd::destroy(bool force) {
    if (music && (force || !music->persist)) {
        destroySound(music.get());
        music = nullptr;
    }
    if (!list || !list->members) return;
    list->forEachMember([force, this](OrbSound* sound) {
        if (force || !sound->persist) destroySound(sound);
    });
}

void SoundFrontEnd::destroySound(OrbSound* sound) {
    if (sound) sound->destroy();
}

void SoundFrontEnd::update(double elapsed) {
    if (music && music->active) music->update(elapsed);
    if (list && list->active) list->update(elapsed);
}

void SoundFrontEnd::onFocus() {
    eachSound([](OrbSound& sound) { sound.onFocus(); });
}

void SoundFrontEnd::onFocusLost() {
    eachSound([](OrbSound& sound) { sound.onFocusLost(); });
}

RT_REFLECT(SoundFrontEnd, "orb.system.frontEnds.SoundFrontEnd", rt::Object) {
    r.construct([](rt::Args) { return rt::make<SoundFrontEnd>(); });
    r.field("music", &SoundFrontEnd::music);
    r.field("muted", &SoundFrontEnd::muted);
    r.field("list", &SoundFrontEnd::list);
    r.field("volume", &SoundFrontEnd::volume);
    r.method("load", &SoundFrontEnd::load, {rt::Value(), 1.0, false, false, false, rt::Value()});
    r.method("destroy", static_cast<void (SoundFrontEnd::*)(bool)>(&SoundFrontEnd::destroy), {false});
    r.method("destroySound", &SoundFrontEnd::destroySound);
    r.method("update", &SoundFrontEnd::update);
    r.method("onFocus", &SoundFrontEnd::onFocus);
    r.method("onFocusLost", &SoundFrontEnd::onFocusLost);
}
