#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/media/PcmData.h"

namespace platform {

// Reads RIFF WAVE data holding integer PCM, 8-bit (unsigned) or 16-bit, mono or stereo, in the
// plain or the extensible format. A data chunk longer than the bytes present is cut to them.
class WavDecoder {
public:
    // Nothing when the bytes are not such a file.
    static std::optional<PcmData> decode(std::span<const uint8_t> bytes);
};

}  // namespace platform
