#pragma once

// The bytes of a silent 8 kHz mono WAV of that many milliseconds: a song's track for tests and
// benchmarks (the decoder tells formats by their bytes, so it may be named ".ogg").

#include <cstdint>
#include <string>

inline std::string silentWav(int64_t milliseconds) {
    const uint32_t samples = static_cast<uint32_t>(8000 * milliseconds / 1000);
    std::string bytes = "RIFF";
    auto u32 = [&](uint32_t v) { bytes.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { bytes.append(reinterpret_cast<const char*>(&v), 2); };
    u32(36 + samples * 2);
    bytes += "WAVEfmt ";
    u32(16), u16(1), u16(1), u32(8000), u32(16000), u16(2), u16(16);
    bytes += "data";
    u32(samples * 2);
    bytes.append(samples * 2, '\0');
    return bytes;
}
