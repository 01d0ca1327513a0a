#pragma once

#include <cstdint>

#include "platform/media/PcmData.h"

namespace platform {

// Decoded samples and the OpenAL buffer made from them. Made on any thread (it touches no
// OpenAL); the OpenAL buffer is made on the main thread by the first play that needs it, and
// again after the device was closed and reopened. Shared by a sound and its playing channels.
class AudioBuffer {
public:
    explicit AudioBuffer(PcmData pcm) : pcm_(std::move(pcm)) {}
    ~AudioBuffer();
    AudioBuffer(const AudioBuffer&) = delete;
    AudioBuffer& operator=(const AudioBuffer&) = delete;

    const PcmData& pcm() const noexcept { return pcm_; }
    double lengthMs() const noexcept { return pcm_.lengthMs(); }

    // The OpenAL buffer holding the samples, made when missing; 0 without an open device or
    // when OpenAL refuses one.
    uint32_t alBuffer();

private:
    PcmData pcm_;
    uint32_t buffer_ = 0;
    uint32_t generation_ = 0;  // of the device the buffer was made on
};

}  // namespace platform
