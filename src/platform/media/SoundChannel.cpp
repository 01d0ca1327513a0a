/*
 * Runs one playback in either of two modes, told apart by `source_`: an OpenAL source, or, when it
 * is 0, a clock that only counts the position. Starting sets up the source and begins the first
 * pass; a per-frame check then refills a stream, notices the end of a pass and either repeats it
 * or finishes. Stopping and finishing both go through halt, which fixes the final position, frees
 * the source and leaves the mixer. Volume, pan and pitch are kept in the channel and pushed to the
 * source when there is one, so they hold in both modes.
 */
#include "platform/media/SoundChannel.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/app/Lib.h"
#include "platform/events/Event.h"
#include "platform/media/AudioBuffer.h"
#include "platform/media/AudioDevice.h"
#include "platform/media/SoundMixer.h"
#include "platform/media/SoundStream.h"

namespace platform {

namespace {

// Frames looked at for a peak reading: about a frame's worth of sound at common rates.
constexpr size_t kPeakWindow = 1024;
// Frames a streamed sound decodes at a time for the peak readings: those of several frames.
constexpr size_t kPeakCacheFrames = 16384;

double now() { return Lib::getTimer(); }

}  // namespace

// The transform's values are copied, so later changes to that object do not reach the channel.
// `loops` counts repeats: 2 gives three passes, and a negative number counts as 0.
SoundChannel::SoundChannel(std::shared_ptr<AudioBuffer> buffer, int32_t loops, const SoundTransform* transform)
    : buffer_(std::move(buffer)), loopsLeft_(std::max(loops, 0)) {
    if (transform) {
        volume_ = transform->volume;
        pan_ = transform->pan;
    }
}

// Not halt(), which would take a new reference to an object already being destroyed.
SoundChannel::~SoundChannel() { releaseSource(); }

double SoundChannel::lengthMs() const { return buffer_->lengthMs(); }

bool SoundChannel::begin(double startMs) {
    started_.take(rt::ScriptStarts::sounds);
    // NaN is caught first because clamp would pass it on. In a sound of 3000 ms, a start of 5000
    // becomes 3000.
    startMs_ = std::isnan(startMs) ? 0.0 : std::clamp(startMs, 0.0, lengthMs());
    // An empty sound or a missing device is no failure: `source_` stays 0 and the channel runs on
    // the clock.
    if (buffer_->frames() > 0 && AudioDevice::open()) {
        const ALuint data = buffer_->alBuffer();
        if (data == 0 && !buffer_->streamed()) return false;
        // Clears an error left by earlier calls, which the check below would otherwise take for a
        // failure to make the source.
        alGetError();
        ALuint source = 0;
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) return false;
        if (buffer_->streamed()) {
            stream_ = SoundStream::make(buffer_->openReader());
            if (!stream_) {
                // `source_` is not set yet, so releaseSource would not free this one.
                alDeleteSources(1, &source);
                return false;
            }
        }
        source_ = source;
        if (data != 0) alSourcei(source, AL_BUFFER, ALint(data));
        // Positions count from the listener, which the panning in applyTransform relies on.
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        applyTransform();
        applyPitch();
    }
    playing_ = true;
    restart();
    return true;
}

void SoundChannel::restart() {
    if (source_ == 0) {
        clockPosition_ = startMs_;
        clockAt_ = now();
        return;
    }
    // Milliseconds to whole frames: 1500 ms at 44100 Hz is frame 66150.
    const double frame = std::floor(startMs_ * buffer_->sampleRate() / 1000.0);
    if (stream_) {
        stream_->start(source_, uint64_t(frame));
        return;
    }
    // A start at the very end plays nothing: the source stays unplayed and reads as ended.
    if (uint64_t(frame) >= buffer_->frames()) return;
    alSourceRewind(source_);  // back to the initial state, where the offset applies at play
    alSourcei(source_, AL_SAMPLE_OFFSET, ALint(frame));
    alSourcePlay(source_);
}

double SoundChannel::position() const {
    if (!playing_) return stoppedAt_;
    const double length = lengthMs();
    // Time since the last clock reading, scaled by the pitch: from 1000 ms at pitch 2, 500 ms
    // later the position is 2000.
    if (source_ == 0)
        return std::min(length, clockPosition_ + std::max(now() - clockAt_, 0.0) * std::max(pitch_, 0.0));
    if (stream_) {
        if (!sourceRunning()) return length;
        return std::min(length, double(stream_->frame(source_)) * 1000.0 / buffer_->sampleRate());
    }
    // Offset before state, as a stream reads them: a source that ends between the two reads
    // is at its end, not at the 0 its offset then reads.
    ALint offset = 0;
    alGetSourcei(source_, AL_SAMPLE_OFFSET, &offset);
    if (!sourceRunning()) return length;
    return std::min(length, offset * 1000.0 / buffer_->sampleRate());
}

bool SoundChannel::sourceRunning() const {
    if (stream_) return stream_->running(source_);
    ALint state = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    // A paused source counts as running, or advance() would take the pause for the end of the
    // pass.
    return state == AL_PLAYING || state == AL_PAUSED;
}

void SoundChannel::advance() {
    if (!playing_) return;
    // Refilled before the end is looked for, so that the check sees the stream with its new data.
    if (stream_) stream_->refill(source_);
    const bool ended = source_ == 0 ? position() >= lengthMs() : !sourceRunning();
    if (!ended) return;
    if (loopsLeft_ > 0) {
        --loopsLeft_;
        restart();
        return;
    }
    finish();
}

void SoundChannel::finish() {
    const rt::Ref<SoundChannel> self(this);  // the mixer may hold the last reference
    // Halted before the event, so that listeners find the channel stopped with its position at the
    // length.
    halt(lengthMs());
    dispatchEvent(rt::make<Event>(Event::SOUND_COMPLETE));
}

void SoundChannel::stop() {
    // The position is read before halt frees the source it comes from.
    if (playing_) halt(position());
}

void SoundChannel::halt(double at) {
    const rt::Ref<SoundChannel> self(this);
    stoppedAt_ = at;
    playing_ = false;
    started_.giveBack();
    releaseSource();
    SoundMixer::remove(this);
}

void SoundChannel::releaseSource() {
    if (source_ == 0) return;
    const ALuint source = source_;
    source_ = 0;
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    alDeleteSources(1, &source);
    // The stream goes after its source is stopped and emptied: OpenAL refuses to delete buffers
    // still queued on a source.
    stream_.reset();
}

rt::Ref<SoundTransform> SoundChannel::soundTransform() const { return rt::make<SoundTransform>(volume_, pan_); }

void SoundChannel::setSoundTransform(SoundTransform* transform) {
    if (!transform || (transform->volume == volume_ && transform->pan == pan_)) return;
    volume_ = transform->volume;
    pan_ = transform->pan;
    applyTransform();
}

void SoundChannel::applyTransform() {
    if (source_ == 0) return;
    alSourcef(source_, AL_GAIN, float(std::max(volume_, 0.0)));
    // On the unit circle in front of the listener: -1 hard left, 0 ahead, 1 hard right.
    const double x = std::clamp(pan_, -1.0, 1.0);
    // A pan of 0.6 gives x 0.6 and z -0.8. The distance stays 1 at every pan, so distance
    // attenuation does not change with it.
    alSource3f(source_, AL_POSITION, float(x), 0.0f, float(-std::sqrt(1.0 - x * x)));
}

void SoundChannel::setPitch(double pitch) {
    if (source_ == 0 && playing_) {
        // Silent playback: the position so far was run at the old rate.
        clockPosition_ = position();
        clockAt_ = now();
    }
    // Changed only after the clock is read: 1000 ms played at pitch 1 would otherwise jump to 2000
    // on a change to 2.
    pitch_ = pitch;
    applyPitch();
}

void SoundChannel::applyPitch() {
    if (source_ != 0) alSourcef(source_, AL_PITCH, float(std::max(pitch_, 0.0)));
}

double SoundChannel::peak(int channel) const {
    if (!playing_) return 0;
    const uint64_t frames = buffer_->frames();
    if (frames == 0) return 0;
    const uint64_t first = std::min(frames, uint64_t(position() * buffer_->sampleRate() / 1000.0));
    const uint64_t last = std::min(frames, first + kPeakWindow);
    const auto stride = uint64_t(buffer_->channels());
    // Samples are interleaved by channel. For a mono sound the right channel falls back to 0, so
    // both peaks read the same samples.
    const uint64_t offset = std::min(uint64_t(channel), stride - 1);
    if (!peakWindow_) peakWindow_.emplace(buffer_, kPeakCacheFrames);
    int32_t loudest = 0;
    for (uint64_t f = first; f < last; ++f) loudest = std::max(loudest, std::abs(int32_t(peakWindow_->sample(f * stride + offset))));
    // A sample of -16384 at volume 0.5 gives 0.25. Samples are widened to 32 bits before abs, so
    // -32768 has a magnitude and gives 1 at full volume. The pan plays no part.
    return loudest / 32768.0 * std::max(volume_, 0.0);
}


RT_REFLECT(SoundChannel, "openfl.media.SoundChannel", EventDispatcher) {
    r.property("position", &SoundChannel::position);
    r.property("leftPeak", &SoundChannel::leftPeak);
    r.property("rightPeak", &SoundChannel::rightPeak);
    r.property("loops", &SoundChannel::loops);
    r.property("soundTransform", &SoundChannel::soundTransform, &SoundChannel::setSoundTransform);
    r.property("pitch", &SoundChannel::pitch, &SoundChannel::setPitch);
    r.method("stop", &SoundChannel::stop);
}

}  // namespace platform
