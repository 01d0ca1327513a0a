#include "orb/system/frontEnds/SoundFrontEnd.h"

#include "runtime/ClassInfo.h"

namespace {
bool kept(OrbBasic& sound, bool force) { return !force && rt::getField(rt::Value(&sound), "persist").toBool(); }

}  // namespace

template <class F>
void SoundFrontEnd::eachSound(F fn) {
    if (music) fn(*music);
    if (!list || !list->members) return;
    rt::Ref<rt::Array> members = list->members;
    for (int32_t i = 0; i < members->length(); ++i)
        if (auto* sound = members->get(i).as<OrbBasic>()) fn(*sound);
}

void SoundFrontEnd::destroy(bool force) {
    if (music && !kept(*music, force)) {
        destroySound(music.get());
        music = nullptr;
    }
    if (!list || !list->members) return;
    rt::Ref<rt::Array> members = list->members;
    for (int32_t i = 0; i < members->length(); ++i)
        if (auto* sound = members->get(i).as<OrbBasic>(); sound && !kept(*sound, force)) destroySound(sound);
}

void SoundFrontEnd::destroySound(OrbBasic* sound) {
    if (sound) sound->destroy();
}

void SoundFrontEnd::update(double elapsed) {
    if (music && music->active) music->update(elapsed);
    if (list && list->active) list->update(elapsed);
}

void SoundFrontEnd::onFocus() {
    eachSound([](OrbBasic& sound) { rt::callMethod(rt::Value(&sound), "onFocus", {}); });
}

void SoundFrontEnd::onFocusLost() {
    eachSound([](OrbBasic& sound) { rt::callMethod(rt::Value(&sound), "onFocusLost", {}); });
}

RT_REFLECT(SoundFrontEnd, "orb.system.frontEnds.SoundFrontEnd", rt::Object) {
    r.construct([](rt::Args) { return rt::make<SoundFrontEnd>(); });
    r.field("music", &SoundFrontEnd::music);
    r.field("muted", &SoundFrontEnd::muted);
    r.field("list", &SoundFrontEnd::list);
    r.field("volume", &SoundFrontEnd::volume);
    r.method("destroy", static_cast<void (SoundFrontEnd::*)(bool)>(&SoundFrontEnd::destroy), {false});
    r.method("destroySound", &SoundFrontEnd::destroySound);
    r.method("update", &SoundFrontEnd::update);
    r.method("onFocus", &SoundFrontEnd::onFocus);
    r.method("onFocusLost", &SoundFrontEnd::onFocusLost);
}
