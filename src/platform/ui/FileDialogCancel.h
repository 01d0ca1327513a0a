#pragma once

#include <atomic>

namespace platform {

// Ends a native file dialog that is still open, from another thread: the dialog's wait watches
// `fd()`, which becomes readable once cancelled, then closes what it showed and answers
// Cancelled. When no pipe can be made, `fd()` is -1 and the dialog cannot be ended early.
class FileDialogCancel {
public:
    FileDialogCancel() noexcept;
    ~FileDialogCancel();
    FileDialogCancel(const FileDialogCancel&) = delete;
    FileDialogCancel& operator=(const FileDialogCancel&) = delete;

    // Any thread, any number of times.
    void cancel() noexcept;
    bool cancelled() const noexcept { return cancelled_.load(std::memory_order_acquire); }
    int fd() const noexcept { return pipe_[0]; }

private:
    int pipe_[2] = {-1, -1};
    std::atomic<bool> cancelled_ = false;
};

}  // namespace platform
