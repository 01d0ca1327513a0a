#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stop_token>
#include <string>

#include "platform/media/OggDecoder.h"
#include "platform/media/PcmData.h"
#include "platform/media/PcmReader.h"

namespace platform {

// Sound data of the kinds the platform plays, WAV and Ogg Vorbis, told apart by their first
// bytes. Any thread. The reading and decoding look at `stop` between blocks: once it is
// requested they let go of what they have and give nothing.
class SoundDecoder {
public:
    // Nothing when the bytes (or the file) cannot be read or are not a sound of a known kind.
    static std::optional<PcmData> decode(std::span<const uint8_t> bytes, const std::stop_token& stop = {});
    static std::optional<PcmData> decodeFile(const std::string& path, const std::stop_token& stop = {});

    // A reader that decodes the sound as it is read, keeping it stored as it is: a WAV file
    // read from disk, Ogg Vorbis (one stream, not chained) from its bytes in memory. Null for
    // anything else, which only decodes whole.
    static std::unique_ptr<PcmReader> openFile(const std::string& path, const std::stop_token& stop = {});
    static std::unique_ptr<PcmReader> openBytes(std::span<const uint8_t> bytes);
};

}  // namespace platform
