#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/media/AudioBuffer.h"

namespace platform {

// Random reads of one sound's samples: those of a whole sound straight from memory, those of a
// streamed one through a reader of its own and a cache of the frames decoded last, which reads
// moving forward refill by decoding on from where they ended. Main thread only.
class PcmWindow {
public:
    // `frames`: how many frames a streamed sound's cache holds.
    PcmWindow(std::shared_ptr<const AudioBuffer> audio, size_t frames);

    const AudioBuffer& audio() const noexcept { return *audio_; }
    // The sample at `index` counted over the interleaved samples; 0 outside the sound or where
    // its data cannot be read.
    int16_t sample(uint64_t index) {
        if (index >= count_) return 0;
        if (whole_) return whole_[index];
        if (index - cachedFirst_ < cached_) return cache_[size_t(index - cachedFirst_)];
        return fill(index);
    }

private:
    int16_t fill(uint64_t index);

    std::shared_ptr<const AudioBuffer> audio_;
    uint64_t count_;  // interleaved samples in the sound
    const int16_t* whole_ = nullptr;
    std::unique_ptr<PcmReader> reader_;
    std::vector<int16_t> cache_;
    uint64_t cachedFirst_ = 0;  // sample index of cache_[0]
    uint64_t cached_ = 0;       // samples held
};

}  // namespace platform
