#include "platform/media/AudioBuffer.h"

#include <AL/al.h>

#include <limits>

#include "platform/media/AudioDevice.h"

namespace platform {

AudioBuffer::AudioBuffer(std::unique_ptr<PcmReader> reader) : frames_(reader->frames()), reader_(std::move(reader)) {
    pcm_.channels = reader_->channels();
    pcm_.sampleRate = reader_->sampleRate();
}

double AudioBuffer::lengthMs() const noexcept {
    return pcm_.sampleRate > 0 ? double((frames_ * 1000 + uint64_t(pcm_.sampleRate) / 2) / uint64_t(pcm_.sampleRate)) : 0.0;
}

std::unique_ptr<PcmReader> AudioBuffer::openReader() const { return reader_ ? reader_->open() : nullptr; }

AudioBuffer::~AudioBuffer() {
    if (buffer_ != 0 && AudioDevice::isOpen() && generation_ == AudioDevice::generation()) {
        const ALuint name = buffer_;
        alDeleteBuffers(1, &name);
    }
}

uint32_t AudioBuffer::alBuffer() {
    if (streamed() || !AudioDevice::open()) return 0;
    if (buffer_ != 0 && generation_ == AudioDevice::generation()) return buffer_;

    buffer_ = 0;
    const size_t bytes = pcm_.samples.size() * sizeof(int16_t);
    if (bytes > size_t(std::numeric_limits<ALsizei>::max())) return 0;
    alGetError();
    ALuint name = 0;
    alGenBuffers(1, &name);
    if (alGetError() != AL_NO_ERROR) return 0;
    const ALenum format = pcm_.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    alBufferData(name, format, pcm_.samples.data(), ALsizei(bytes), pcm_.sampleRate);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &name);
        return 0;
    }
    buffer_ = name;
    generation_ = AudioDevice::generation();
    return buffer_;
}

}  // namespace platform
