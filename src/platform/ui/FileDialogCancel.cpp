/*
 * Pairs an atomic flag with a non-blocking pipe that wakes a waiting thread.
 */
#include "platform/ui/FileDialogCancel.h"

#include <fcntl.h>
#include <unistd.h>

namespace platform {

FileDialogCancel::FileDialogCancel() noexcept {
    if (pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) pipe_[0] = pipe_[1] = -1;
}

FileDialogCancel::~FileDialogCancel() {
    for (int fd : pipe_)
        if (fd >= 0) close(fd);
}

void FileDialogCancel::cancel() noexcept {
    // Only the first call writes, and the flag is set before the byte, so a woken waiter finds
    // cancelled() true.
    if (cancelled_.exchange(true, std::memory_order_acq_rel) || pipe_[1] < 0) return;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(pipe_[1], &byte, 1);
}

}  // namespace platform
