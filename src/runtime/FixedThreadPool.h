#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace rt {

// A fixed number of worker threads taking tasks in queue order. The owner queues; tasks must
// not queue, stop or destroy the pool they run on. Destruction lets the queued tasks finish.
class FixedThreadPool {
public:
    explicit FixedThreadPool(int32_t workers);
    ~FixedThreadPool();
    FixedThreadPool(const FixedThreadPool&) = delete;
    FixedThreadPool& operator=(const FixedThreadPool&) = delete;

    void run(std::function<void()> task);
    int32_t size() const { return static_cast<int32_t>(workers_.size()); }
    // The number of logical processors; 0 when the system cannot tell.
    static int32_t hardwareThreads();

private:
    void work();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> tasks_;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace rt
