#pragma once

#include <cstdint>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <stop_token>

#include "platform/media/PcmData.h"

struct OggVorbis_File;

namespace platform {

class StreamBuffer;

// Decodes Ogg Vorbis data, mono or stereo, through libvorbisfile, held in memory; reads the
// headers of data while it arrives. A chained stream ends where a link changes the channel count
// or the rate. A decoding for a script refuses samples past the scripts' memory bound
// (ScriptMemory::checkRoom). A decoding given a stop token ends with nothing once it is requested:
// it is looked at as each block of the stored data is read.
class OggDecoder {
public:
    // Told the format, title and artist (no samples yet) as soon as a stream's headers are read.
    using HeaderHandler = std::function<void(const PcmData& header)>;

    // Nothing when the bytes are not a readable Vorbis stream of one or two channels.
    static std::optional<PcmData> decode(std::span<const uint8_t> bytes, const std::stop_token& stop = {});
    // Reads the headers of the bytes as they arrive, on the calling thread, and tells them;
    // false when they are no Vorbis stream of one or two channels.
    static bool readHeaders(StreamBuffer& bytes, const HeaderHandler& onHeaders);

    // Bytes in memory as a file libvorbisfile reads and seeks in; it reads nothing more once
    // `stop` is requested.
    struct MemoryFile {
        std::span<const uint8_t> bytes;
        size_t at = 0;
        std::stop_token stop;
    };
    // Opens libvorbisfile's decoder on `memory`, which must outlive it; 0 on success, as
    // ov_open_callbacks.
    static int openMemory(MemoryFile& memory, OggVorbis_File& file);
    // The format, title and artist (no samples) of an open stream; nothing when it is no stream
    // of one or two channels.
    static std::optional<PcmData> formatOf(OggVorbis_File& file);
};

}  // namespace platform
