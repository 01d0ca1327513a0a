#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace platform {

// A sound kept in its stored form and decoded as it is read: signed 16-bit samples, interleaved
// when there are two channels, from any frame. Reading on from where the last read ended costs
// only the decoding; reading elsewhere costs a seek first. One thread at a time.
class PcmReader {
public:
    virtual ~PcmReader() = default;

    int32_t channels() const noexcept { return channels_; }
    int32_t sampleRate() const noexcept { return sampleRate_; }
    uint64_t frames() const noexcept { return frames_; }

    // Fills `out` with the frames from `first` on (as many whole frames as it holds); returns
    // how many it read: fewer at the end of the sound, none past it or when the data cannot be
    // read.
    virtual size_t read(uint64_t first, std::span<int16_t> out) = 0;
    // Another reader of the same sound, for reading elsewhere in it meanwhile; null when it
    // cannot be opened.
    virtual std::unique_ptr<PcmReader> open() const = 0;

    // Song title and artist from the sound's tags; empty when it has none.
    std::string title, artist;

protected:
    PcmReader(int32_t channels, int32_t sampleRate, uint64_t frames)
        : channels_(channels), sampleRate_(sampleRate), frames_(frames) {}

private:
    int32_t channels_;
    int32_t sampleRate_;
    uint64_t frames_;
};

}  // namespace platform
