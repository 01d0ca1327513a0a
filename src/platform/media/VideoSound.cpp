/*
 * Carries a video's sound from libVLC's callbacks to an OpenAL source in two steps. The callbacks
 * set by attach() fill the ring through push() and merely raise flags for pauses and flushes;
 * update() later carries those flags out and moves blocks from the ring into OpenAL buffers.
 * mutex_ guards the ring and the flags, and changed_ wakes a waiting push() when room appears or
 * an interrupt comes. The callbacks make no OpenAL calls, so the source and its buffers need no
 * lock.
 */
#include "platform/media/VideoSound.h"

#include <AL/al.h>

#include <algorithm>
#include <chrono>

#include "platform/media/AudioDevice.h"
#include "platform/media/VlcApi.h"

namespace platform {

namespace {

constexpr int kRate = 48000;
constexpr int kChannels = 2;
// How far ahead of its date a block may be handed over: enough to keep the source fed between
// frames, little enough to keep the sound in step with the pictures.
constexpr int64_t kLeadMicroseconds = 120000;
// Twelve full blocks of 4096 frames are 49152 frames, so the source holds about one second of
// sound at most.
constexpr int kSourceBuffers = 12;

}  // namespace

VideoSound::VideoSound() : ring_(kBlocks) {}

// Source and buffer names belong to one device generation; after a change they are not deleted,
// since the new device may use the same numbers. The buffers are detached first because OpenAL
// refuses to delete a buffer still in use.
VideoSound::~VideoSound() {
    if (source_ != 0 && deviceGeneration_ == AudioDevice::generation()) {
        alSourceStop(source_);
        alSourcei(source_, AL_BUFFER, 0);
        alDeleteSources(1, &source_);
        alDeleteBuffers(ALsizei(allBuffers_.size()), allBuffers_.data());
    }
}

void VideoSound::attach(libvlc_media_player_t* player) {
    {
        const std::lock_guard lock(mutex_);
        interrupted_ = false;
    }
    VlcApi::get().audio_set_callbacks(player, &VideoSound::play, &VideoSound::pause, &VideoSound::resume,
                               &VideoSound::flush, nullptr, this);
    // "S16N" is signed 16-bit in native byte order, which lets push() read int16_t and update()
    // upload AL_FORMAT_STEREO16 without converting.
    VlcApi::get().audio_set_format(player, "S16N", kRate, kChannels);
}

void VideoSound::interrupt() {
    {
        const std::lock_guard lock(mutex_);
        // Stays set until the next attach(), so a push() that arrives later returns without
        // storing anything.
        interrupted_ = true;
        head_ = count_ = 0;
        flushPending_ = true;
    }
    changed_.notify_all();
}

void VideoSound::play(void* opaque, const void* samples, unsigned count, int64_t pts) {
    static_cast<VideoSound*>(opaque)->push(static_cast<const int16_t*>(samples), count, pts);
}

void VideoSound::pause(void* opaque, int64_t) {
    auto* self = static_cast<VideoSound*>(opaque);
    const std::lock_guard lock(self->mutex_);
    self->pausePending_ = true;
    // The newer request cancels the older, so update() never finds both flags set.
    self->resumePending_ = false;
}

void VideoSound::resume(void* opaque, int64_t) {
    auto* self = static_cast<VideoSound*>(opaque);
    const std::lock_guard lock(self->mutex_);
    self->resumePending_ = true;
    self->pausePending_ = false;
}

void VideoSound::flush(void* opaque, int64_t) { static_cast<VideoSound*>(opaque)->clear(); }

void VideoSound::clear() {
    {
        const std::lock_guard lock(mutex_);
        head_ = count_ = 0;
        flushPending_ = true;
    }
    changed_.notify_all();
}

void VideoSound::push(const int16_t* samples, unsigned count, int64_t pts) {
    std::unique_lock lock(mutex_);
    // Held back until the block is nearly due, or there is room for it.
    const auto due = std::chrono::microseconds(std::max<int64_t>(pts - VlcApi::get().clock() - kLeadMicroseconds, 0));
    // The predicate looks at interrupted_ alone, so room made by update() does not cut this wait
    // short.
    changed_.wait_for(lock, due, [this] { return interrupted_; });
    while (count > 0 && !interrupted_) {
        changed_.wait(lock, [this] { return interrupted_ || count_ < kBlocks; });
        if (interrupted_) return;
        // The slot after the newest block: with head_ 30 and count_ 5 it is 35 % 32 = 3.
        Block& block = ring_[(head_ + count_) % kBlocks];
        block.frames = std::min<unsigned>(count, kBlockFrames);
        block.due = pts;
        std::copy_n(samples, block.frames * kChannels, block.samples.begin());
        ++count_;
        samples += block.frames * kChannels;
        // Each piece gets its own date: 10000 frames become pieces of 4096, 4096 and 1808, the
        // second due 85333 microseconds after the first.
        pts += int64_t(block.frames) * 1000000 / kRate;
        count -= block.frames;
    }
}

bool VideoSound::ensureSource() {
    if (!AudioDevice::open()) return false;
    if (source_ != 0 && deviceGeneration_ == AudioDevice::generation()) return true;
    // A closed device took the old names with it.
    source_ = 0;
    // Clears any earlier error, so that the check below speaks for these two calls alone.
    alGetError();
    alGenSources(1, &source_);
    allBuffers_.assign(kSourceBuffers, 0);
    alGenBuffers(kSourceBuffers, allBuffers_.data());
    if (alGetError() != AL_NO_ERROR) {
        source_ = 0;
        return false;
    }
    deviceGeneration_ = AudioDevice::generation();
    freeBuffers_ = allBuffers_;
    alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(source_, AL_GAIN, float(volume_));
    started_ = paused_ = false;
    return true;
}

void VideoSound::reclaimBuffers() {
    ALint processed = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    for (; processed > 0; --processed) {
        ALuint buffer = 0;
        // OpenAL releases only processed buffers from a queue, hence the count taken first.
        alSourceUnqueueBuffers(source_, 1, &buffer);
        freeBuffers_.push_back(buffer);
    }
}

void VideoSound::update() {
    const bool device = ensureSource();
    const std::lock_guard lock(mutex_);
    if (!device) {
        // Without a device the sound is dropped as it comes, so that the decoder never waits.
        head_ = count_ = 0;
        changed_.notify_all();
        return;
    }
    if (flushPending_) {
        flushPending_ = false;
        alSourceStop(source_);
        // Detaching empties the whole queue of the stopped source, which is why every buffer
        // counts as free again.
        alSourcei(source_, AL_BUFFER, 0);
        freeBuffers_ = allBuffers_;
        started_ = false;
    }
    if (pausePending_ || resumePending_) {
        paused_ = pausePending_;
        if (paused_) alSourcePause(source_);
        else if (started_) alSourcePlay(source_);
        pausePending_ = resumePending_ = false;
    }
    if (paused_) return;
    reclaimBuffers();
    const bool took = count_ > 0;
    while (count_ > 0 && !freeBuffers_.empty()) {
        const Block& block = ring_[head_];
        // The first block starts the source at its date; later ones follow it without a gap.
        if (!started_ && block.due > VlcApi::get().clock()) break;
        const ALuint buffer = freeBuffers_.back();
        freeBuffers_.pop_back();
        // The size is in bytes: 4096 frames of two 2-byte samples are 16384. OpenAL copies them,
        // so the ring slot can be reused at once.
        alBufferData(buffer, AL_FORMAT_STEREO16, block.samples.data(), ALsizei(block.frames * kChannels * 2), kRate);
        alSourceQueueBuffers(source_, 1, &buffer);
        head_ = (head_ + 1) % kBlocks;
        --count_;
        started_ = true;
    }
    if (took) changed_.notify_all();
    ALint state = 0, queued = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    alGetSourcei(source_, AL_BUFFERS_QUEUED, &queued);
    // Not yet playing, or ran dry between frames: play what is queued.
    if (started_ && queued > 0 && state != AL_PLAYING) alSourcePlay(source_);
}

void VideoSound::setVolume(double volume) {
    volume_ = std::max(volume, 0.0);
    // The value is kept even without a source; ensureSource() applies it when it makes one.
    if (source_ != 0 && deviceGeneration_ == AudioDevice::generation()) alSourcef(source_, AL_GAIN, float(volume_));
}

}  // namespace platform
