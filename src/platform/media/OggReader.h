#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/media/PcmReader.h"

namespace platform {

// Ogg Vorbis data held in memory, decoded as it is read through libvorbisfile, which seeks to
// the exact frame. Every reader of the data shares the bytes.
class OggReader final : public PcmReader {
public:
    // Null unless the bytes are one Vorbis stream (not chained) of one or two channels whose
    // length its last page tells.
    static std::unique_ptr<OggReader> openBytes(std::shared_ptr<const std::vector<uint8_t>> bytes);
    ~OggReader() override;

    size_t read(uint64_t first, std::span<int16_t> out) override;
    std::unique_ptr<PcmReader> open() const override;

private:
    struct State;
    OggReader(std::unique_ptr<State> state, int32_t channels, int32_t sampleRate, uint64_t frames);

    std::unique_ptr<State> state_;
};

}  // namespace platform
