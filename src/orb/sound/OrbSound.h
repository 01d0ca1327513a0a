#pragma once

#include <optional>
#include <string>

#include "orb/OrbBasic.h"
#include "platform/events/EventListener.h"
#include "platform/media/Sound.h"

// One playable sound: a platform sound played on a channel whose volume the sound computes
// itself (master mute and volume of `OrbG.sound`, times its own). It plays from a start time to
// an optional end time, pauses and resumes at the paused position, and on completion calls
// `onComplete` and then restarts (looped), stops, or resets itself for reuse (`autoDestroy`).
//
// After construction `exists` and `active` are false; a load sets `exists`, and `active` is true
// exactly while a channel plays, so the sound front end's list updates only playing sounds.
class OrbSound : public OrbBasic {
    RT_CLASS(OrbSound);

public:
    OrbSound();
    ~OrbSound() override;

    // Kept by the sound front end when it destroys sounds at a state switch.
    bool persist = false;
    bool autoDestroy = false;
    rt::Value onComplete;
    bool looped = false;
    double loopTime = 0;
    // Position (ms) at which `update` treats the sound as complete; none: its natural end.
    std::optional<double> endTime = 0.0;
    rt::Ref<platform::Sound> _sound;
    rt::Ref<platform::SoundChannel> _channel;
    rt::Ref<platform::SoundTransform> _transform;
    bool _paused = false;
    double _volume = 1;
    double _time = 0;
    double _length = 0;
    bool _alreadyPaused = false;

    bool get_playing() const { return _channel != nullptr; }
    double get_volume() const { return _volume; }
    // Stores the value clamped to 0..1; returns the value given.
    double set_volume(double value);
    double get_length() const { return _length; }

    // Loads from a platform sound, a sound class or an asset key; a null source changes nothing.
    OrbSound* loadEmbedded(const rt::Value& source, bool looped = false, bool autoDestroy = false,
                           const rt::Value& onComplete = {});
    // Starts from `startTime` (ms), or resumes a paused sound; a playing sound goes on unless
    // forced to restart. Nothing while `exists` is false.
    OrbSound* play(bool forceRestart = false, double startTime = 0, std::optional<double> endTime = {});
    OrbSound* resume();
    OrbSound* pause();
    OrbSound* stop();
    // The channel's volume: 0 when muted, else the master volume times the own volume.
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

private:
    void dropChannel();

    rt::Ref<platform::EventListener> _completeListener;
};
