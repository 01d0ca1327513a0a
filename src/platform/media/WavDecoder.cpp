#include "platform/media/WavDecoder.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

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

std::optional<PcmData> WavDecoder::decode(std::span<const uint8_t> bytes) {
    if (bytes.size() < 12 || !tagIs(&bytes[0], "RIFF") || !tagIs(&bytes[8], "WAVE")) return std::nullopt;

    Format format;
    bool haveFormat = false;
    std::span<const uint8_t> data;
    bool haveData = false;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const uint8_t* header = &bytes[at];
        const size_t size = u32(header + 4);
        const size_t start = at + 8;
        const size_t available = std::min(size, bytes.size() - start);
        const auto body = bytes.subspan(start, available);
        if (tagIs(header, "fmt ")) {
            haveFormat = readFormat(body, format);
        } else if (tagIs(header, "data") && !haveData) {
            data = body;
            haveData = true;
        }
        if (available < size) break;
        at = start + size + (size & 1);  // chunks are padded to an even length
    }

    if (!haveFormat || !haveData || format.tag != kFormatPcm) return std::nullopt;
    if (format.channels < 1 || format.channels > 2 || format.sampleRate == 0) return std::nullopt;
    if (format.bits != 8 && format.bits != 16) return std::nullopt;

    PcmData pcm;
    pcm.channels = format.channels;
    pcm.sampleRate = int32_t(format.sampleRate);
    const size_t frameBytes = size_t(format.channels) * (format.bits / 8);
    const size_t count = data.size() / frameBytes * format.channels;
    pcm.samples.resize(count);
    if (format.bits == 8) {
        for (size_t i = 0; i < count; ++i) pcm.samples[i] = int16_t((int32_t(data[i]) - 128) * 256);
    } else {
        for (size_t i = 0; i < count; ++i) pcm.samples[i] = int16_t(u16(&data[i * 2]));
    }
    return pcm;
}

}  // namespace platform
