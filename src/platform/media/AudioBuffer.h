#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

#include "platform/media/PcmData.h"
#include "platform/media/PcmReader.h"

namespace platform {

// A sound's samples, held one of two ways. A whole sound keeps its decoded samples and the
// OpenAL buffer made from them. A streamed sound (a long one: music) keeps only a reader of its
// stored form; each channel that plays it opens a reader of its own and feeds OpenAL as it
// plays (SoundStream), and other readers (a waveform) open theirs.
//
// Made on any thread (it touches no OpenAL); the OpenAL buffer is made on the main thread by the
// first play that needs it, and again after the device was closed and reopened. Shared by a
// sound and its playing channels.
//
// One made for a script (in its call, or on a thread loading for it) is charged to the scripts'
// memory for what it holds, the decoded samples or the stored bytes, as they are allocated.
class AudioBuffer {
public:
    // The sound in a file or in bytes, kept as stored and decoded as it plays when its decoded
    // samples would take more than kWholeBytes (music, not effects), else decoded whole. Null
    // when it cannot be read or is not a sound of a known kind; raises the scripts' memory error
    // when a script's would take them past their bound. Null too once `stop` is requested: the
    // reading and decoding look at it between blocks and let go of what they had.
    static std::shared_ptr<AudioBuffer> ofFile(const std::string& path, const std::stop_token& stop = {});
    static std::shared_ptr<AudioBuffer> ofBytes(std::span<const uint8_t> bytes, const std::stop_token& stop = {});
    // About 24 seconds of CD-quality stereo.
    static constexpr uint64_t kWholeBytes = 4 << 20;

    explicit AudioBuffer(PcmData pcm);
    explicit AudioBuffer(std::unique_ptr<PcmReader> reader);
    ~AudioBuffer();
    AudioBuffer(const AudioBuffer&) = delete;
    AudioBuffer& operator=(const AudioBuffer&) = delete;

    int32_t channels() const noexcept { return pcm_.channels; }
    int32_t sampleRate() const noexcept { return pcm_.sampleRate; }
    uint64_t frames() const noexcept { return frames_; }
    // Milliseconds covered by the frames, to the nearest whole one.
    double lengthMs() const noexcept;

    bool streamed() const noexcept { return reader_ != nullptr; }
    // The decoded samples of a whole sound; only the format and tags (no samples) of a streamed
    // one.
    const PcmData& pcm() const noexcept { return pcm_; }
    // A new reader of a streamed sound; null for a whole one, or when it cannot be opened.
    std::unique_ptr<PcmReader> openReader() const;

    // The OpenAL buffer holding a whole sound's samples, made when missing; 0 for a streamed
    // sound, without an open device or when OpenAL refuses one.
    uint32_t alBuffer();

private:
    PcmData pcm_;
    uint64_t frames_;
    std::unique_ptr<PcmReader> reader_;  // streamed sounds only; opens the others
    uint32_t buffer_ = 0;
    uint32_t generation_ = 0;  // of the device the buffer was made on
};

}  // namespace platform
