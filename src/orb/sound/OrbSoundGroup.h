#pragma once

#include "runtime/Array.h"
#include "runtime/Reflect.h"

class OrbSound;

// Sounds sharing one volume factor, paused and resumed together. Membership is kept on both
// sides, the group's `sounds` and the sound's `group`; `add`, `remove` and the sound's
// `set_group` call each other so that either side can start a change.
class OrbSoundGroup : public rt::Object {
    RT_CLASS(OrbSoundGroup);

public:
    explicit OrbSoundGroup(double volume = 1);

    // The members (OrbSound), in insertion order.
    rt::Ref<rt::Array> sounds = rt::make<rt::Array>();
    // Multiplied into every member's channel volume; not clamped.
    double volume = 1;

    // False when the sound is null or a member already.
    bool add(OrbSound* sound);
    // False when the sound is null or not a member.
    bool remove(OrbSound* sound);
    void pause();
    void resume();
    double get_volume() const { return volume; }
    // Stores the volume and updates every member's channel volume at once.
    double set_volume(double value);

private:
    bool holds(OrbSound* sound) const;
    template <class F>
    void eachSound(F fn);
};
