#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Decoded sound: signed 16-bit samples, interleaved when there are two channels.
struct PcmData {
    int32_t channels = 0;    // 1 or 2
    int32_t sampleRate = 0;  // frames per second
    std::vector<int16_t> samples;
    // Song title and artist from the file's tags; empty when it has none.
    std::string title, artist;

    size_t frames() const noexcept { return channels > 0 ? samples.size() / size_t(channels) : 0; }
    // Milliseconds covered by the frames, to the nearest whole one.
    double lengthMs() const noexcept {
        return sampleRate > 0 ? double((uint64_t(frames()) * 1000 + uint64_t(sampleRate) / 2) / uint64_t(sampleRate)) : 0.0;
    }
};

}  // namespace platform
