#include "platform/media/SoundStream.h"

#include <AL/al.h>

namespace platform {

namespace {

// Frames per buffer: about a fifth of a second at 44.1 kHz, so that the queue holds
// about a second and a half.
constexpr size_t kBufferFrames = 8192;

}  // namespace

std::unique_ptr<SoundStream> SoundStream::make(std::unique_ptr<PcmReader> reader) {
    if (!reader) return nullptr;
    std::array<ALuint, kBuffers> names{};
    alGetError();
    alGenBuffers(ALsizei(kBuffers), names.data());
    if (alGetError() != AL_NO_ERROR) return nullptr;
    return std::unique_ptr<SoundStream>(new SoundStream(std::move(reader), names));
}

SoundStream::SoundStream(std::unique_ptr<PcmReader> reader, const std::array<uint32_t, kBuffers>& names)
    : reader_(std::move(reader)), names_(names), samples_(kBufferFrames * size_t(reader_->channels())) {}

SoundStream::~SoundStream() { alDeleteBuffers(ALsizei(kBuffers), names_.data()); }

void SoundStream::start(uint32_t source, uint64_t frame) {
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);  // unqueues every buffer
    oldest_ = queued_ = 0;
    queueStart_ = next_ = frame;
    exhausted_ = frame >= reader_->frames();
    while (queue(source)) continue;
    if (queued_ > 0) alSourcePlay(source);
}

bool SoundStream::queue(uint32_t source) {
    if (exhausted_ || queued_ == kBuffers) return false;
    const size_t got = reader_->read(next_, samples_);
    if (got == 0) {
        exhausted_ = true;
        return false;
    }
    const ALenum format = reader_->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    const size_t slot = (oldest_ + queued_) % kBuffers;
    const ALuint name = names_[slot];
    alBufferData(name, format, samples_.data(), ALsizei(got * size_t(reader_->channels()) * sizeof(int16_t)),
                 reader_->sampleRate());
    alSourceQueueBuffers(source, 1, &name);
    framesIn_[slot] = got;
    next_ += got;
    ++queued_;
    if (next_ >= reader_->frames()) exhausted_ = true;
    return true;
}

void SoundStream::refill(uint32_t source) {
    ALint processed = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    for (; processed > 0 && queued_ > 0; --processed) {
        ALuint name = 0;
        alSourceUnqueueBuffers(source, 1, &name);
        queueStart_ += framesIn_[oldest_];
        oldest_ = (oldest_ + 1) % kBuffers;
        --queued_;
        queue(source);
    }
    // A source that ran dry stopped with frames still to come: it goes on from where it was.
    if (queued_ > 0 && !sourcePlaying(source)) alSourcePlay(source);
}

bool SoundStream::sourcePlaying(uint32_t source) const {
    ALint state = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING || state == AL_PAUSED;
}

uint64_t SoundStream::frame(uint32_t source) const {
    // The offset is read before the state: the mixer may stop a source that runs dry between the
    // two reads, and a stopped source's offset reads 0, which would put the position back.
    ALint offset = 0;
    alGetSourcei(source, AL_SAMPLE_OFFSET, &offset);
    // A stopped source has played everything queued.
    if (!sourcePlaying(source)) return next_;
    return queueStart_ + uint64_t(offset);
}

bool SoundStream::running(uint32_t source) const { return !exhausted_ || sourcePlaying(source); }

}  // namespace platform
