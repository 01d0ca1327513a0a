#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/media/PcmData.h"

namespace platform {

// Decodes Ogg Vorbis data held in memory, mono or stereo, through libvorbisfile. A chained
// stream ends where a link changes the channel count or the rate.
class OggDecoder {
public:
    // Nothing when the bytes are not a readable Vorbis stream of one or two channels.
    static std::optional<PcmData> decode(std::span<const uint8_t> bytes);
};

}  // namespace platform
