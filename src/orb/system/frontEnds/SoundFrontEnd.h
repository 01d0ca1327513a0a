#pragma once

#include "orb/group/OrbGroup.h"

// The sound service, `OrbG.sound`: the music track and the pool of sound objects, updated each
// step, paused with the window's focus, and emptied at state switches of all but the sounds
// marked `persist`.
class SoundFrontEnd : public rt::Object {
    RT_CLASS(SoundFrontEnd);

public:
    rt::Ref<OrbBasic> music;
    bool muted = false;
    // The pool of sound objects; destroyed sounds stay members for reuse.
    rt::Ref<OrbGroup> list = rt::make<OrbGroup>();
    double volume = 1;

    // Destroys the music and every sound, except those marked `persist` unless forced.
    void destroy(bool force);
    void destroy() override { destroy(false); }
    void destroySound(OrbBasic* sound);
    void update(double elapsed);
    void onFocus();
    void onFocusLost();

private:
    template <class F>
    void eachSound(F fn);
};
