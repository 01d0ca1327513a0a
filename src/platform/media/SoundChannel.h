#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/events/EventDispatcher.h"
#include "platform/media/PcmWindow.h"
#include "platform/media/SoundTransform.h"
#include "runtime/ScriptStarts.h"

namespace platform {

class AudioBuffer;
class SoundStream;

// One playback of a sound, made by Sound::play.
//
// With an audio device the channel plays on an OpenAL source, from the sound's OpenAL buffer or,
// for a streamed sound, from a SoundStream of its own; without a device it plays silently,
// its position following Lib::getTimer, so that code timed by the position still runs. When the
// sound reaches its end the channel plays it again from the start time while repeats are left,
// else it stops and dispatches "soundComplete". The end is noticed by SoundMixer::update, which
// the application runs once per frame, so the event always arrives on the main thread; the same
// update refills a stream.
//
// Main thread only.
class SoundChannel : public EventDispatcher {
    RT_CLASS(SoundChannel);

public:
    SoundChannel(std::shared_ptr<AudioBuffer> buffer, int32_t loops, const SoundTransform* transform);
    ~SoundChannel() override;

    // Milliseconds from the start of the sound; where it stopped once stopped, the length after
    // the end.
    double position() const;
    // The loudest sample near the current position, 0 to 1, scaled by the volume; 0 once stopped.
    double leftPeak() const { return peak(0); }
    double rightPeak() const { return peak(1); }
    // Times the sound is still to be played again after the current pass.
    int32_t loops() const noexcept { return loopsLeft_; }
    bool playing() const noexcept { return playing_; }

    // A copy of the volume and pan in use.
    rt::Ref<SoundTransform> soundTransform() const;
    // Takes the transform's volume and pan; the pan moves mono sounds only. Null is ignored.
    void setSoundTransform(SoundTransform* transform);
    // Playback-rate factor (1 normal, 2 an octave up and twice as fast); below 0 counts as 0.
    double pitch() const noexcept { return pitch_; }
    void setPitch(double pitch);

    // Stops playback at the current position, without "soundComplete". Nothing once stopped.
    void stop();
    void destroy() override { stop(); }

private:
    friend class Sound;
    friend class SoundMixer;

    // Starts playing at `startMs`; false when the device refuses a source. During a script call
    // the sound counts against the scripts' bound on sounds playing (rt::ScriptStarts) until it
    // ends, and is refused past it with the script error.
    bool begin(double startMs);
    // Per-frame check for the end of a pass; restarts for a repeat or finishes.
    void advance();
    void restart();
    void finish();
    // Ends playback, keeping `at` as the position.
    void halt(double at);
    void releaseSource();
    // The source is playing (not yet at its end, nor unplayed).
    bool sourceRunning() const;
    void applyTransform();
    void applyPitch();
    double peak(int channel) const;
    double lengthMs() const;

    std::shared_ptr<AudioBuffer> buffer_;
    uint32_t source_ = 0;  // 0 when silent or stopped
    std::unique_ptr<SoundStream> stream_;  // feeds the source a streamed sound
    // The samples near the position, for the peaks (a streamed sound's read through a cache);
    // made by the first reading.
    mutable std::optional<PcmWindow> peakWindow_;
    bool playing_ = false;
    int32_t loopsLeft_;
    double startMs_ = 0;
    double stoppedAt_ = 0;  // position once stopped
    double volume_ = 1;
    double pan_ = 0;
    double pitch_ = 1;
    // Silent playback: the position at `clockAt_` (a Lib::getTimer reading).
    double clockPosition_ = 0;
    double clockAt_ = 0;
    rt::ScriptStarts::Share started_;
};

}  // namespace platform
