#pragma once

#include "orb/group/OrbTypedGroup.h"
#include "orb/sound/OrbSound.h"

// The sound service, `OrbG.sound`: the music track and the pool of sound objects, updated each
// step, paused with the window's focus, and emptied at state switches of all but the sounds
// marked `persist`. Every sound it hands out is taken from `list` by recycling.
class SoundFrontEnd : public rt::Object {
    RT_CLASS(SoundFrontEnd);

public:
    rt::Ref<OrbSound> music;
    bool muted = false;
    // The pool of sound objects; destroyed sounds stay members for reuse.
    rt::Ref<OrbTypedGroup<OrbSound>> list = rt::make<OrbTypedGroup<OrbSound>>();
    double volume = 1;

    // A recycled sound loaded from the embedded sound (a platform sound, a sound class or an
    // asset id) at the given volume, started only with `autoPlay`. Without a sound: a warning in
    // the engine log and null.
    rt::Ref<OrbSound> load(const rt::Value& embeddedSound = {}, double volume = 1, bool looped = false,
                           bool autoDestroy = false, bool autoPlay = false, const rt::Value& onComplete = {});
    // Destroys the music and every sound, except those marked `persist` unless forced.
    void destroy(bool force);
    void destroy() override { destroy(false); }
    void destroySound(OrbSound* sound);
    void update(double elapsed);
    void onFocus();
    void onFocusLost();

private:
    OrbSound* loadHelper(OrbSound* sound, double volume, bool autoPlay);
    template <class F>
    void eachSound(F fn);
};
