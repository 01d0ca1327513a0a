/*
 * Chooses between decoding a sound whole and keeping a reader of it, and looks after the OpenAL
 * buffer of a whole one. ofFile and ofBytes both go through bufferOf, which looks at the reader
 * first and decodes whole only without one to stream. A streamed sound copies its format and tags
 * into pcm_, so the accessors serve both kinds. The device's generation tells whether a buffer
 * made earlier still exists.
 */
#include "platform/media/AudioBuffer.h"

#include <AL/al.h>

#include <limits>

#include "platform/media/AudioDevice.h"
#include "platform/media/SoundDecoder.h"

namespace platform {

namespace {

// The reader of a sound that is to be streamed; null for one to decode whole.
std::unique_ptr<PcmReader> streamed(std::unique_ptr<PcmReader> reader) {
    // Stereo of 1,048,576 frames takes exactly 4,194,304 bytes and is decoded whole; one frame
    // more is streamed.
    if (!reader || reader->frames() * uint64_t(reader->channels()) * sizeof(int16_t) <= AudioBuffer::kWholeBytes) return nullptr;
    return reader;
}

template <class Source>
std::shared_ptr<AudioBuffer> bufferOf(std::unique_ptr<PcmReader> reader, const Source& decodeWhole) {
    if ((reader = streamed(std::move(reader)))) return std::make_shared<AudioBuffer>(std::move(reader));
    std::optional<PcmData> pcm = decodeWhole();
    return pcm ? std::make_shared<AudioBuffer>(std::move(*pcm)) : nullptr;
}

}  // namespace

std::shared_ptr<AudioBuffer> AudioBuffer::ofFile(const std::string& path, const std::stop_token& stop) {
    return bufferOf(SoundDecoder::openFile(path, stop), [&] { return SoundDecoder::decodeFile(path, stop); });
}

std::shared_ptr<AudioBuffer> AudioBuffer::ofBytes(std::span<const uint8_t> bytes, const std::stop_token& stop) {
    return bufferOf(SoundDecoder::openBytes(bytes), [&] { return SoundDecoder::decode(bytes, stop); });
}

AudioBuffer::AudioBuffer(PcmData pcm) : pcm_(std::move(pcm)), frames_(pcm_.frames()) {}

// frames_ is declared before reader_, so the count is read before the pointer is moved from.
AudioBuffer::AudioBuffer(std::unique_ptr<PcmReader> reader) : frames_(reader->frames()), reader_(std::move(reader)) {
    pcm_.channels = reader_->channels();
    pcm_.sampleRate = reader_->sampleRate();
    pcm_.title = reader_->title;
    pcm_.artist = reader_->artist;
}

double AudioBuffer::lengthMs() const noexcept {
    // Adding half the rate rounds to nearest: 3 frames at 2000 Hz give (3000 + 1000) / 2000 = 2.
    return pcm_.sampleRate > 0 ? double((frames_ * 1000 + uint64_t(pcm_.sampleRate) / 2) / uint64_t(pcm_.sampleRate)) : 0.0;
}

std::unique_ptr<PcmReader> AudioBuffer::openReader() const { return reader_ ? reader_->open() : nullptr; }

AudioBuffer::~AudioBuffer() {
    // A name from an earlier generation went with its device and may now denote another buffer, so
    // it is left alone.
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
    // Clears any earlier error, so that the check below sees only that of alGenBuffers.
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
