/*
 * Passes bytes from a writer thread to a reader through one growing vector guarded by one mutex.
 * Writer calls change the state under the lock, then wake the waiters. Once set, ended_ is never
 * cleared, so later waits return at once.
 */
#include "platform/media/StreamBuffer.h"

#include <algorithm>
#include <cstring>

namespace platform {

void StreamBuffer::append(std::span<const uint8_t> bytes) {
    {
        const std::lock_guard lock(mutex_);
        if (ended_) return;
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    }
    changed_.notify_all();
}

void StreamBuffer::end(bool complete) {
    {
        const std::lock_guard lock(mutex_);
        if (ended_) return;
        ended_ = true;
        complete_ = complete;
    }
    changed_.notify_all();
}

void StreamBuffer::abandon() {
    {
        const std::lock_guard lock(mutex_);
        // Setting ended_ as well releases waiting readers and turns later append and end calls
        // into no-ops.
        abandoned_ = ended_ = true;
        complete_ = false;
    }
    changed_.notify_all();
}

size_t StreamBuffer::read(void* out, size_t size) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return ended_ || bytes_.size() > at_; });
    if (abandoned_) return 0;
    // After the end this may be 0; with 10 bytes, at_ at 8 and size 4, it is 2.
    const size_t count = std::min(size, bytes_.size() - at_);
    std::memcpy(out, bytes_.data() + at_, count);
    at_ += count;
    return count;
}

bool StreamBuffer::startsWith(std::string_view prefix) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return ended_ || bytes_.size() >= prefix.size(); });
    return !abandoned_ && bytes_.size() >= prefix.size() && std::memcmp(bytes_.data(), prefix.data(), prefix.size()) == 0;
}

bool StreamBuffer::waitForEnd() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return ended_; });
    return complete_;
}

}  // namespace platform
