/*
 * Finds the format and the samples of a WAV file by walking its RIFF chunks, then turns the stored
 * samples into 16-bit ones. layout() needs only the leading bytes and the full size, so it serves
 * both data in memory and a file read piecemeal. decode() joins it with convert() for a whole file
 * in memory, working in blocks so that a stop request is noticed.
 */
#include "platform/media/WavDecoder.h"

#include "runtime/ScriptMemory.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// Built from single bytes, so neither the alignment of p nor the machine's byte order matters.
uint16_t u16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t u32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
bool tagIs(const uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

struct Format {
    uint16_t tag = 0;
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint16_t bits = 0;
};

bool readFormat(std::span<const uint8_t> chunk, Format& f) {
    // The fields read here end at byte 15, the last of the bits field.
    if (chunk.size() < 16) return false;
    f.tag = u16(&chunk[0]);
    f.channels = u16(&chunk[2]);
    f.sampleRate = u32(&chunk[4]);
    f.bits = u16(&chunk[14]);
    // The extensible form names the real format in the first two bytes of its sub-format GUID.
    if (f.tag == kFormatExtensible && chunk.size() >= 26) f.tag = u16(&chunk[24]);
    return true;
}

}  // namespace

std::optional<WavDecoder::Layout> WavDecoder::layout(std::span<const uint8_t> head, uint64_t size) {
    if (head.size() < 12 || !tagIs(&head[0], "RIFF") || !tagIs(&head[8], "WAVE")) return std::nullopt;

    Format format;
    bool haveFormat = false;
    uint64_t dataAt = 0, dataBytes = 0;
    bool haveData = false;
    // The walk starts after the 12-byte RIFF header. The condition also keeps start at or below
    // size, so the subtraction for available cannot wrap.
    for (uint64_t at = 12; at + 8 <= size;) {
        if (at + 8 > head.size()) return std::nullopt;  // a chunk header beyond the bytes read
        const uint8_t* header = &head[at];
        const uint64_t chunk = u32(header + 4);
        const uint64_t start = at + 8;
        const uint64_t available = std::min(chunk, size - start);
        if (tagIs(header, "fmt ")) {
            // The format chunk's contents must lie within the bytes at hand, while for the data
            // chunk the position and length are enough.
            if (start + available > head.size()) return std::nullopt;
            haveFormat = readFormat(head.subspan(size_t(start), size_t(available)), format);
        } else if (tagIs(header, "data") && !haveData) {
            // The first data chunk counts; later ones are passed over.
            dataAt = start;
            dataBytes = available;
            haveData = true;
        }
        if (available < chunk) break;
        // A 5-byte chunk at 12 has its contents at 20 and one pad byte, so the next header is at
        // 26.
        at = start + chunk + (chunk & 1);  // chunks are padded to an even length
    }

    if (!haveFormat || !haveData || format.tag != kFormatPcm) return std::nullopt;
    if (format.channels < 1 || format.channels > 2 || format.sampleRate == 0) return std::nullopt;
    if (format.bits != 8 && format.bits != 16) return std::nullopt;
    Layout layout;
    layout.channels = format.channels;
    layout.sampleRate = int32_t(format.sampleRate);
    layout.bits = format.bits;
    layout.dataAt = dataAt;
    // Division drops an incomplete last frame: 1003 bytes of 16-bit stereo are 250 frames, with 3
    // bytes left over.
    layout.frames = dataBytes / (uint64_t(format.channels) * (format.bits / 8));
    return layout;
}

void WavDecoder::convert(const Layout& layout, const uint8_t* stored, size_t frames, int16_t* out) {
    const size_t count = frames * size_t(layout.channels);
    if (layout.bits == 8) {
        // Unsigned 8-bit samples are centred on 128: 0 becomes -32768, 128 becomes 0 and 255
        // becomes 32512.
        for (size_t i = 0; i < count; ++i) out[i] = int16_t((int32_t(stored[i]) - 128) * 256);
    } else {
        for (size_t i = 0; i < count; ++i) out[i] = int16_t(u16(&stored[i * 2]));
    }
}

std::optional<PcmData> WavDecoder::decode(std::span<const uint8_t> bytes, const std::stop_token& stop) {
    const std::optional<Layout> found = layout(bytes, bytes.size());
    if (!found) return std::nullopt;
    PcmData pcm;
    pcm.channels = found->channels;
    pcm.sampleRate = found->sampleRate;
    const size_t count = size_t(found->frames) * size_t(found->channels);
    // A decoding for a script is refused past the scripts' memory bound.
    rt::ScriptMemory::checkRoom(count * sizeof(int16_t));
    pcm.samples.resize(count);
    constexpr size_t kBlockFrames = 1 << 16;
    const size_t frameBytes = size_t(found->channels) * size_t(found->bits / 8);
    for (size_t frame = 0; frame < found->frames; frame += kBlockFrames) {
        // A stop gives up the whole result; samples already converted are not returned.
        if (stop.stop_requested()) return std::nullopt;
        convert(*found, bytes.data() + found->dataAt + frame * frameBytes, std::min<size_t>(kBlockFrames, found->frames - frame),
                pcm.samples.data() + frame * size_t(found->channels));
    }
    return pcm;
}

}  // namespace platform
