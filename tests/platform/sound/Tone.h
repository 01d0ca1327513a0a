#pragma once

// Sound fixtures made in memory: a sine tone as PCM, written as WAV or encoded as Ogg Vorbis.

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "assetgen/OggWriter.h"
#include "platform/media/PcmData.h"

namespace tone {

// `ms` of a sine at `hz`, peak `amplitude` (0..1); the second channel, if any, at half the peak.
inline platform::PcmData sine(int32_t channels, int32_t rate, int32_t ms, double hz = 440, double amplitude = 0.5) {
    platform::PcmData pcm;
    pcm.channels = channels;
    pcm.sampleRate = rate;
    const size_t frames = size_t(rate) * size_t(ms) / 1000;
    for (size_t f = 0; f < frames; ++f) {
        const double s = amplitude * std::sin(2 * std::numbers::pi * hz * double(f) / rate);
        for (int32_t c = 0; c < channels; ++c) pcm.samples.push_back(int16_t(std::lround(s * (c == 0 ? 1 : 0.5) * 32767)));
    }
    return pcm;
}

inline void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
inline void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}
inline void putTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(tag[i]));
}

// A WAV file of the samples at 8 or 16 bits, in the plain or the extensible format; `formatTag`
// replaces the real format code (to make files of other kinds).
inline std::vector<uint8_t> wav(const platform::PcmData& pcm, int bits = 16, bool extensible = false,
                                uint16_t formatTag = 1) {
    std::vector<uint8_t> data;
    for (int16_t s : pcm.samples) {
        if (bits == 8) data.push_back(uint8_t((s >> 8) + 128));
        else put16(data, uint16_t(s));
    }
    const uint32_t blockAlign = uint32_t(pcm.channels * bits / 8);
    std::vector<uint8_t> out;
    putTag(out, "RIFF");
    put32(out, 0);  // patched below
    putTag(out, "WAVE");
    putTag(out, "LIST");  // a chunk the reader must skip
    put32(out, 3);
    out.insert(out.end(), {'a', 'b', 'c', 0});  // odd size, padded
    putTag(out, "fmt ");
    put32(out, extensible ? 40 : 16);
    put16(out, extensible ? 0xFFFE : formatTag);
    put16(out, uint32_t(pcm.channels));
    put32(out, uint32_t(pcm.sampleRate));
    put32(out, uint32_t(pcm.sampleRate) * blockAlign);
    put16(out, blockAlign);
    put16(out, uint32_t(bits));
    if (extensible) {
        put16(out, 22);
        put16(out, uint32_t(bits));
        put32(out, pcm.channels == 2 ? 3 : 4);
        put16(out, formatTag);  // the sub-format GUID starts with the format code
        out.insert(out.end(), {0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71});
    }
    putTag(out, "data");
    put32(out, uint32_t(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    const uint32_t riff = uint32_t(out.size() - 8);
    for (int i = 0; i < 4; ++i) out[4 + i] = uint8_t(riff >> (8 * i));
    return out;
}

// The samples encoded as Ogg Vorbis, by the same encoder that makes the default sounds, with
// `comments` ("TITLE=...") in its comment header.
inline std::vector<uint8_t> ogg(const platform::PcmData& pcm, const std::vector<std::string>& comments = {}) {
    std::vector<float> samples(pcm.samples.size());
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = pcm.samples[i] / 32768.0f;
    return OggWriter::encode(samples, 0.4f, pcm.channels, pcm.sampleRate, comments);
}

// Ogg streams one after another as a chained stream: each link gets a serial number of its own,
// its pages' checksums made again.
inline std::vector<uint8_t> chained(const std::vector<std::vector<uint8_t>>& links) {
    const auto crc = [](const uint8_t* bytes, size_t size) {
        uint32_t sum = 0;
        for (size_t i = 0; i < size; ++i) {
            sum ^= uint32_t(bytes[i]) << 24;
            for (int bit = 0; bit < 8; ++bit) sum = sum & 0x80000000u ? (sum << 1) ^ 0x04C11DB7u : sum << 1;
        }
        return sum;
    };
    std::vector<uint8_t> out;
    for (size_t link = 0; link < links.size(); ++link) {
        const std::vector<uint8_t>& stream = links[link];
        for (size_t at = 0; at + 27 <= stream.size();) {
            const uint8_t segments = stream[at + 26];
            size_t size = 27 + segments;
            for (size_t s = 0; s < segments; ++s) size += stream[at + 27 + s];
            const size_t page = out.size();
            out.insert(out.end(), stream.begin() + long(at), stream.begin() + long(at + size));
            const uint32_t serial = 0x5E000000u + uint32_t(link);
            for (int i = 0; i < 4; ++i) {
                out[page + 14 + i] = uint8_t(serial >> (8 * i));
                out[page + 22 + i] = 0;
            }
            const uint32_t sum = crc(out.data() + page, size);
            for (int i = 0; i < 4; ++i) out[page + 22 + i] = uint8_t(sum >> (8 * i));
            at += size;
        }
    }
    return out;
}

}  // namespace tone
