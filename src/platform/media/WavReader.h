#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/media/PcmReader.h"
#include "platform/media/WavDecoder.h"

namespace platform {

// A WAV file read from disk as it is needed, through a descriptor shared by every reader of it:
// the file stays readable while a reader lives, even once it is removed or renamed.
class WavReader final : public PcmReader {
public:
    // Null when the file cannot be read or is not a WAV file the decoder reads.
    static std::unique_ptr<WavReader> openFile(const std::string& path);

    size_t read(uint64_t first, std::span<int16_t> out) override;
    std::unique_ptr<PcmReader> open() const override;

private:
    struct Descriptor;
    WavReader(std::shared_ptr<const Descriptor> file, const WavDecoder::Layout& layout);

    std::shared_ptr<const Descriptor> file_;
    WavDecoder::Layout layout_;
    std::vector<uint8_t> stored_;  // the bytes of the last read, before conversion
};

}  // namespace platform
