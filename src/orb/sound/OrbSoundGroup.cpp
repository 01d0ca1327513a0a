/*
 * Passes volume, pause and resume on to the member sounds, and keeps the group's list in step with
 * each sound's own link to its group. A membership change edits the list and calls the sound's
 * `set_group`, which may call back into the group, so the order of those two steps matters.
 */
#include "orb/sound/OrbSoundGroup.h"

#include <algorithm>

#include "orb/sound/OrbSound.h"
#include "runtime/EntriesOf.h"

OrbSoundGroup::OrbSoundGroup(double value) { set_volume(value); }

template <class F>
void OrbSoundGroup::eachSound(F fn) {
    for (OrbSound& sound : rt::entriesOf<OrbSound>(sounds)) fn(sound);
}

bool OrbSoundGroup::holds(OrbSound* sound) const {
    return sounds && std::find(sounds->items.begin(), sounds->items.end(), rt::Value(sound)) != sounds->items.end();
}

bool OrbSoundGroup::add(OrbSound* sound) {
    if (!sound || !sounds || holds(sound)) return false;
    // Listed before `set_group` runs, so that an `add` called back from there finds the sound held
    // and returns false instead of listing it twice.
    sounds->push(rt::Value(sound));
    sound->set_group(this);
    return true;
}

bool OrbSoundGroup::remove(OrbSound* sound) {
    if (!sound || !holds(sound)) return false;
    // The list may hold the last reference; this one keeps the sound alive until the erase is
    // done.
    const rt::Ref<OrbSound> keep(sound);
    sound->set_group(nullptr);
    if (sounds) sounds->items.eraseAll(rt::Value(sound));
    return true;
}

void OrbSoundGroup::pause() {
    eachSound([](OrbSound& sound) { sound.pause(); });
}

void OrbSoundGroup::resume() {
    eachSound([](OrbSound& sound) { sound.resume(); });
}

double OrbSoundGroup::set_volume(double value) {
    // Stored before the loop because `updateTransform` reads it: unmuted, master 1, group 0.5, own
    // volume 0.8 and distance factor 1 give a channel volume of 0.4.
    volume = value;
    eachSound([](OrbSound& sound) { sound.updateTransform(); });
    return value;
}

RT_REFLECT(OrbSoundGroup, "orb.sound.OrbSoundGroup", rt::Object) {
    r.construct([](rt::Args args) {
        return rt::make<OrbSoundGroup>(args.value(0).isNull() ? 1.0 : args.value(0).toFloat());
    });
    r.field("sounds", &OrbSoundGroup::sounds);
    r.property("volume", &OrbSoundGroup::volume, &OrbSoundGroup::get_volume, &OrbSoundGroup::set_volume);
    r.method("add", &OrbSoundGroup::add);
    r.method("remove", &OrbSoundGroup::remove);
    r.method("pause", &OrbSoundGroup::pause);
    r.method("resume", &OrbSoundGroup::resume);
    r.method("set_volume", &OrbSoundGroup::set_volume);
}
