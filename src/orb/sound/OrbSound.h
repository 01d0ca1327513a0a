#pragma once

#include <optional>
#include <string>

#include "orb/OrbBasic.h"
#include "platform/events/EventListener.h"
#include "platform/media/Sound.h"
#include "runtime/Weak.h"

class OrbObject;
class OrbSoundGroup;
class OrbTween;

// One playable sound: a platform sound played on a channel whose volume the sound computes
// itself: master mute and volume of `OrbG.sound`, times its group's volume, its own volume and a
// distance factor toward a proximity target. It plays from a start time to an optional end time,
// pauses and resumes at the paused position, seeks, changes its playback rate, fades through a
// number tween, and on completion calls `onComplete` and then restarts at `loopTime` (looped),
// stops, or resets itself for reuse (`autoDestroy`).
//
// After construction `exists` and `active` are false; a load sets `exists`, and `active` is true
// exactly while a channel plays, so the sound front end's list updates only playing sounds.
class OrbSound : public OrbBasic {
    RT_CLASS(OrbSound);

public:
    OrbSound();
    ~OrbSound() override;

    // Position of the source, for the proximity computation only.
    double x = 0;
    double y = 0;
    // Kept by the sound front end when it destroys sounds at a state switch.
    bool persist = false;
    // Title and artist from a stream's tags.
    rt::Value name;
    rt::Value artist;
    // Peaks of the channel relative to its volume, refreshed by `update`.
    double amplitude = 0;
    double amplitudeLeft = 0;
    double amplitudeRight = 0;
    bool autoDestroy = false;
    rt::Value onComplete;
    bool looped = false;
    double loopTime = 0;
    // Position (ms) at which `update` treats the sound as complete; none: its natural end.
    std::optional<double> endTime = 0.0;
    // The fade started last.
    rt::Ref<OrbTween> fadeTween;
    rt::Ref<platform::Sound> _sound;
    rt::Ref<platform::SoundChannel> _channel;
    rt::Ref<platform::SoundTransform> _transform;
    bool _paused = false;
    double _volume = 1;
    double _time = 0;
    double _length = 0;
    double _pitch = 1;
    double _volumeAdjust = 1;
    rt::Ref<OrbObject> _target;
    double _radius = 0;
    bool _proximityPan = false;
    bool _alreadyPaused = false;

    // -1 full left, 1 full right; heard by a playing sound at its next update. 0 once destroyed.
    double get_pan() const;
    double set_pan(double pan);
    bool get_playing() const { return _channel != nullptr; }
    double get_volume() const { return _volume; }
    // Stores the value clamped to 0..1; returns the value given.
    double set_volume(double value);
    double get_pitch() const { return _pitch; }
    double set_pitch(double value);
    double get_time() const { return _time; }
    // Seeks: a playing sound restarts at the new time.
    double set_time(double value);
    double get_length() const { return _length; }
    // The channel handed over is the sound's own, as one it starts is: the one it held stops, and
    // the new one is heard to its end. One that no longer plays is none: a sound holds a channel
    // only while it plays.
    platform::SoundChannel* set__channel(platform::SoundChannel* channel);
    // The platform sound handed over is the sound's own, as one loaded is: the one it held is let
    // go as a new load lets go of it (no longer heard, and closed when the sound streamed it, which
    // stops the download).
    platform::Sound* set__sound(platform::Sound* sound);
    OrbSoundGroup* get_group() const { return group; }
    // Moves the sound into the group (out of its old one); null leaves every group.
    OrbSoundGroup* set_group(OrbSoundGroup* value);

    // Loads from a platform sound, a sound class or an asset key; a null source changes nothing.
    OrbSound* loadEmbedded(const rt::Value& source, bool looped = false, bool autoDestroy = false,
                           const rt::Value& onComplete = {});
    // Streams from a file path, a "file://" URL or an http or https URL; `onLoad` runs once the
    // data have arrived. Unloading the sound (a load, a reset, destroy) stops the stream.
    OrbSound* loadStream(const std::string& url, bool looped = false, bool autoDestroy = false,
                         const rt::Value& onComplete = {}, const rt::Value& onLoad = {});
    // Follows `target`: silent at `radius` and beyond, panned by its side when `pan`.
    OrbSound* proximity(double x, double y, OrbObject* target, double radius, bool pan = true);
    // Starts from `startTime` (ms), or resumes a paused sound; a playing sound goes on unless
    // forced to restart. Nothing while `exists` is false.
    OrbSound* play(bool forceRestart = false, double startTime = 0, std::optional<double> endTime = {});
    OrbSound* resume();
    OrbSound* pause();
    OrbSound* stop();
    // Tweens the volume from its current value to `to` over `duration` seconds.
    OrbSound* fadeOut(double duration = 1, double to = 0, const rt::Value& onComplete = {});
    // Plays when not playing, then tweens the volume from `from` to `to`.
    OrbSound* fadeIn(double duration = 1, double from = 0, double to = 1, const rt::Value& onComplete = {});
    double getActualVolume() const { return _volume * _volumeAdjust; }
    void setPosition(double x = 0, double y = 0);
    // The channel's volume: 0 when muted, else master volume × group volume × own volume ×
    // distance factor.
    void updateTransform();
    // Pauses what plays when the window loses focus and resumes it when it comes back.
    void onFocus();
    void onFocusLost();

    void update(double elapsed) override;
    void kill() override;
    void destroy() override;
    // "(playing: false | time: 0 | length: 0 | volume: 1)"
    std::string toString() const;

    void reset();
    OrbSound* init(bool looped = false, bool autoDestroy = false, const rt::Value& onComplete = {});
    void startSound(double startTime);
    // Completion: the channel's end, or the end time reached; the event, if any, is not used.
    void stopped(const rt::Value& event = {});
    // Resetting (`destroySound`) or stopping the channel, keeping the position unless asked.
    void cleanup(bool destroySound, bool resetPosition = true);
    void gotID3(const rt::Value& event = {});
    // The fades' tween target.
    void volumeTween(double value) { set_volume(value); }

    // A back-link: the group lists, and holds, its sounds; it clears this when it goes.
    rt::Weak<OrbSoundGroup> group;

private:
    void dropChannel();
    void dropSound();
    rt::Ref<OrbTween> startFade(double from, double to, double duration, const rt::Value& onComplete);

    rt::Ref<platform::EventListener> _completeListener;
    rt::Ref<platform::EventListener> _id3Listener;
    // The platform sound that `loadStream` made, compared only: closed when dropped, which stops
    // its download. An embedded sound may be shared and is never closed.
    const platform::Sound* _stream = nullptr;
};
