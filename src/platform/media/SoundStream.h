#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/media/PcmReader.h"

namespace platform {

// Feeds one OpenAL source from a reader through a short queue of OpenAL buffers, refilled as
// they are played, so that a long sound never sits whole in OpenAL. A source whose queue ran dry
// before the sound's end (the frames came too late) plays on once refilled; only the sound's end
// stops it for good. Used by a SoundChannel playing a streamed sound. Main thread only; the
// device must stay open while it lives.
class SoundStream {
public:
    // Null when OpenAL refuses the buffers.
    static std::unique_ptr<SoundStream> make(std::unique_ptr<PcmReader> reader);
    ~SoundStream();
    SoundStream(const SoundStream&) = delete;
    SoundStream& operator=(const SoundStream&) = delete;

    // Empties the source's queue, fills it from `frame` and plays; nothing is queued (the source
    // reads as ended) from the end of the sound on.
    void start(uint32_t source, uint64_t frame);
    // Refills the buffers the source has played, and restarts a source that ran dry.
    void refill(uint32_t source);
    // The frame the source is playing.
    uint64_t frame(uint32_t source) const;
    // True until every frame to the end of the sound has been played (or could not be read).
    bool running(uint32_t source) const;

private:
    static constexpr size_t kBuffers = 8;
    SoundStream(std::unique_ptr<PcmReader> reader, const std::array<uint32_t, kBuffers>& names);

    // Decodes the next frames into the free buffer after the queue's last and queues it; false
    // at the end of the sound.
    bool queue(uint32_t source);
    bool sourcePlaying(uint32_t source) const;

    std::unique_ptr<PcmReader> reader_;
    std::array<uint32_t, kBuffers> names_;
    std::array<uint64_t, kBuffers> framesIn_{};  // frames each buffer holds
    std::vector<int16_t> samples_;               // decoded frames on their way to OpenAL
    // The queue holds the buffers of slots oldest_, oldest_ + 1, ... (around the ring), queued_
    // of them; the other slots are free.
    size_t oldest_ = 0;
    size_t queued_ = 0;
    uint64_t queueStart_ = 0;                    // frame at the start of the queue
    uint64_t next_ = 0;                          // frame to decode next
    bool exhausted_ = true;                      // no more frames to decode
};

}  // namespace platform
