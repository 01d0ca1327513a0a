#include "runtime/FixedThreadPool.h"

namespace rt {

FixedThreadPool::FixedThreadPool(int32_t workers) {
    for (int32_t i = 0; i < workers; ++i) workers_.emplace_back([this] { work(); });
}

FixedThreadPool::~FixedThreadPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& worker : workers_) worker.join();
}

void FixedThreadPool::run(std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    wake_.notify_one();
}

int32_t FixedThreadPool::hardwareThreads() { return static_cast<int32_t>(std::thread::hardware_concurrency()); }

void FixedThreadPool::work() {
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
            if (tasks_.empty()) return;
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        task();
    }
}

}  // namespace rt
