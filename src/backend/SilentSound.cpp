#include "backend/SilentSound.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>

rt::Ref<platform::Sound> silentSound(double milliseconds) {
    // A mono WAV of unsigned 8-bit samples, silent at their middle, at a low rate: an hour is 7 MB.
    constexpr uint32_t kRate = 2000;
    const uint32_t samples = static_cast<uint32_t>(std::clamp(milliseconds, 1.0, 3.6e6) * kRate / 1000);
    std::string bytes = "RIFF";
    const auto u32 = [&](uint32_t v) { bytes.append(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [&](uint16_t v) { bytes.append(reinterpret_cast<const char*>(&v), 2); };
    u32(36 + samples);
    bytes += "WAVEfmt ";
    u32(16), u16(1), u16(1), u32(kRate), u32(kRate), u16(1), u16(8);
    bytes += "data";
    u32(samples);
    bytes.append(samples, static_cast<char>(0x80));
    return platform::Sound::fromBytes(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}
