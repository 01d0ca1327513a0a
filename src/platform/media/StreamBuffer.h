#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <string_view>
#include <vector>

namespace platform {

// Bytes that arrive on one thread and are read, in order, on another while they arrive: a read
// waits until there are bytes to read, the end has come, or the buffer is abandoned. Every byte is
// kept, so that the whole can be read again once it has ended.
class StreamBuffer {
public:
    // Writer side.
    void append(std::span<const uint8_t> bytes);
    // No more bytes will come; `complete` tells whether all of them arrived.
    void end(bool complete);
    // Reads return nothing from now on, and the bytes count as incomplete.
    void abandon();

    // Reader side. Copies up to `size` bytes from the read position, waiting until there is at
    // least one; none only at the end or once abandoned.
    size_t read(void* out, size_t size);
    // Waits for as many bytes as `prefix` has and tells whether the stream begins with it.
    bool startsWith(std::string_view prefix);
    // Waits for the end; true when every byte arrived.
    bool waitForEnd();
    // Every byte, once the end has come (waitForEnd).
    std::span<const uint8_t> all() const { return bytes_; }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<uint8_t> bytes_;
    size_t at_ = 0;
    bool ended_ = false;
    bool complete_ = false;
    bool abandoned_ = false;
};

}  // namespace platform
