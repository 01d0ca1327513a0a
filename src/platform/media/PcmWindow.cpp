/*
 * Points directly at a whole sound's samples, or refills a cache from a private reader when a
 * streamed sample is not in it.
 */
#include "platform/media/PcmWindow.h"

#include <algorithm>

namespace platform {

PcmWindow::PcmWindow(std::shared_ptr<const AudioBuffer> audio, size_t frames)
    : audio_(std::move(audio)), count_(audio_->frames() * uint64_t(std::max(audio_->channels(), 0))) {
    if (!audio_->streamed()) {
        whole_ = audio_->pcm().samples.data();
        count_ = audio_->pcm().samples.size();
        return;
    }
    reader_ = audio_->openReader();
    if (reader_) cache_.resize(std::max<size_t>(frames, 1) * size_t(reader_->channels()));
}

int16_t PcmWindow::fill(uint64_t index) {
    if (!reader_) return 0;
    const auto stride = uint64_t(reader_->channels());
    const uint64_t frame = index / stride;
    // The cache starts on a frame boundary: stereo index 7 is in frame 3, so it starts at 6 and
    // the sample is cache_[1].
    cachedFirst_ = frame * stride;
    cached_ = reader_->read(frame, cache_) * stride;
    return index - cachedFirst_ < cached_ ? cache_[size_t(index - cachedFirst_)] : int16_t(0);
}

}  // namespace platform
