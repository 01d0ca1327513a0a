#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stop_token>

#include "platform/media/PcmData.h"

namespace platform {

// Reads RIFF WAVE data holding integer PCM, 8-bit (unsigned) or 16-bit, mono or stereo, in the
// plain or the extensible format. A data chunk longer than the bytes present is cut to them.
class WavDecoder {
public:
    // Where a file's samples lie and how they are stored.
    struct Layout {
        int32_t channels = 0;
        int32_t sampleRate = 0;
        int32_t bits = 0;       // 8 or 16
        uint64_t dataAt = 0;    // offset of the first sample
        uint64_t frames = 0;    // whole frames present
    };

    // Nothing when the bytes are not such a file, or once `stop` is requested (looked at between
    // blocks of samples).
    static std::optional<PcmData> decode(std::span<const uint8_t> bytes, const std::stop_token& stop = {});
    // The layout of a file of `size` bytes from its first bytes, which must reach the data
    // chunk's header; nothing when they do not or the file is not one this class reads.
    static std::optional<Layout> layout(std::span<const uint8_t> head, uint64_t size);
    // Converts `frames` stored frames to 16-bit samples.
    static void convert(const Layout& layout, const uint8_t* stored, size_t frames, int16_t* out);
};

}  // namespace platform
