#pragma once

#include "orb/group/OrbTypedGroup.h"
#include "orb/sound/OrbSound.h"
#include "orb/sound/OrbSoundGroup.h"
#include "runtime/Array.h"

class OrbSoundTray;

// The sound service, `OrbG.sound`: the music track and the pool of sound objects, updated each
// step, paused with the window's focus, and emptied at state switches of all but the sounds
// marked `persist`. Every sound effect it hands out is taken from `list` by recycling. It holds
// the master volume and mute flag that every sound multiplies into its channel volume, answers
// the mute and volume hot keys (on release) and shows the volume tray for their changes; the
// tray saves them, and the constructor restores them from the engine save.
class SoundFrontEnd : public rt::Object {
    RT_CLASS(SoundFrontEnd);

public:
    // Restores the saved master volume and mute flag when the engine save is bound.
    SoundFrontEnd();

    rt::Ref<OrbSound> music;
    bool muted = false;
    // Told the audible master volume (0 while muted) at every `set_volume` and `toggleMuted`.
    rt::Value volumeHandler;
    // Key codes whose release raises (PLUS, NUMPADPLUS) or lowers (MINUS, NUMPADMINUS) the
    // volume or toggles the mute flag (ZERO, NUMPADZERO).
    rt::Ref<rt::Array> volumeUpKeys;
    rt::Ref<rt::Array> volumeDownKeys;
    rt::Ref<rt::Array> muteKeys;
    // When clear, volume and mute changes show no tray.
    bool soundTrayEnabled = true;
    rt::Ref<OrbSoundGroup> defaultMusicGroup = rt::make<OrbSoundGroup>();
    rt::Ref<OrbSoundGroup> defaultSoundGroup = rt::make<OrbSoundGroup>();
    // The pool of sound objects; destroyed sounds stay members for reuse until the state switch
    // after the one that found them destroyed.
    rt::Ref<OrbTypedGroup<OrbSound>> list = rt::make<OrbTypedGroup<OrbSound>>();
    // Master volume, 0..1.
    double volume = 1;

    OrbSoundTray* get_soundTray() const;
    double get_volume() const { return volume; }
    // Clamps to 0..1, tells the volume handler, stores; returns the stored volume. A NaN is
    // ignored.
    double set_volume(double value);

    // A sound effect (an asset id or a platform sound) played on a recycled sound object.
    rt::Ref<OrbSound> play(const rt::Value& embeddedSound, double volume = 1, bool looped = false,
                           OrbSoundGroup* group = nullptr, bool autoDestroy = true, const rt::Value& onComplete = {});
    // A recycled sound loaded from the embedded sound or, without one, streamed from `url`,
    // started only with `autoPlay`. Without either: a warning in the engine log and null.
    rt::Ref<OrbSound> load(const rt::Value& embeddedSound = {}, double volume = 1, bool looped = false,
                           OrbSoundGroup* group = nullptr, bool autoDestroy = false, bool autoPlay = false,
                           const rt::Value& url = {}, const rt::Value& onComplete = {}, const rt::Value& onLoad = {});
    // `load` of the URL, played once its data have arrived.
    rt::Ref<OrbSound> stream(const std::string& url, double volume = 1, bool looped = false,
                             OrbSoundGroup* group = nullptr, bool autoDestroy = true, const rt::Value& onComplete = {},
                             const rt::Value& onLoad = {});
    // Replaces the music (one object, reused, kept across state switches) and plays it.
    void playMusic(const rt::Value& embeddedMusic, double volume = 1, bool looped = true,
                   OrbSoundGroup* group = nullptr);
    // The registry's sound for the id, cached; null (and an error in the log) when it has none.
    rt::Ref<platform::Sound> cache(const std::string& id);
    void cacheAll();
    void pause();
    void resume();
    // Destroys the music and every sound, except those marked `persist` unless forced. Members that
    // were already destroyed leave the list first, so sounds that their makers add to it (a song's
    // tracks) do not pile up over a long session; the ones destroyed now stay for reuse.
    void destroy(bool force);
    void destroy() override { destroy(false); }
    void destroySound(OrbSound* sound);
    void toggleMuted();
    // Adds to the volume and unmutes.
    void changeVolume(double amount);
    void showSoundTray(bool up = false);
    void update(double elapsed);
    void onFocus();
    void onFocusLost();
    void loadSavedPrefs();

    OrbSound* loadHelper(OrbSound* sound, double volume, OrbSoundGroup* group, bool autoPlay = false);

private:
    template <class F>
    void eachSound(F fn);
    void leaveDefaultGroups(OrbSound* sound);
    // Takes the members that are already destroyed out of the list and the default groups.
    void releaseDestroyedSounds();
    void tellVolumeHandler(double value);
};
