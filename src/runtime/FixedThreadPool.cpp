#include "runtime/FixedThreadPool.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <exception>

#include "runtime/Error.h"

namespace rt {

FixedThreadPool::FixedThreadPool(int32_t workers) : workers_(workers) {
    started_.take(ScriptStarts::threads, workers_);
    start();
}

FixedThreadPool::~FixedThreadPool() { shutdown(); }

void FixedThreadPool::start() {
    owner_ = ::getpid();
    for (int32_t i = 0; i < workers_; ++i) threads_.emplace_back([queue = queue_] { work(queue); });
}

void FixedThreadPool::abandon() {
    // Kept for the process's life: destroying them, like locking or signalling the queue, would
    // wait for threads that only the parent has.
    static auto* threads = new std::vector<std::thread>();
    static auto* queues = new std::vector<std::shared_ptr<Queue>>();
    for (std::thread& thread : threads_) threads->push_back(std::move(thread));
    threads_.clear();
    queues->push_back(std::move(queue_));
    queue_ = std::make_shared<Queue>();
}

void FixedThreadPool::run(std::function<void()> task) {
    if (::getpid() != owner_) {
        // A forked child has none of the workers: it starts its own.
        abandon();
        start();
    }
    {
        std::lock_guard lock(queue_->mutex);
        // A pool shut down has no workers left to take the task: it would never run.
        if (queue_->stopping) throw Error(Value("Thread pool is shut down"));
        queue_->tasks.push_back(std::move(task));
    }
    queue_->wake.notify_one();
}

void FixedThreadPool::shutdown() {
    if (::getpid() != owner_) {
        abandon();
        queue_->stopping = true;
        return;
    }
    {
        std::lock_guard lock(queue_->mutex);
        queue_->stopping = true;
    }
    queue_->wake.notify_all();
    for (std::thread& thread : threads_) thread.detach();
    threads_.clear();
    started_.giveBack();
}

int32_t FixedThreadPool::hardwareThreads() { return static_cast<int32_t>(std::thread::hardware_concurrency()); }

void FixedThreadPool::work(const std::shared_ptr<Queue>& queue) {
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(queue->mutex);
            queue->wake.wait(lock, [&] { return queue->stopping || !queue->tasks.empty(); });
            if (queue->tasks.empty()) return;
            task = std::move(queue->tasks.front());
            queue->tasks.pop_front();
        }
        // Nothing a task raises may leave a worker (it would end the program): the task's owner
        // catches what it can report, and anything left ends only that task.
        try {
            task();
        } catch (const Error& error) {
            std::fprintf(stderr, "a worker task failed: %s\n", error.value().toString().c_str());
        } catch (const std::exception& error) {
            std::fprintf(stderr, "a worker task failed: %s\n", error.what());
        } catch (...) {
            std::fprintf(stderr, "a worker task failed\n");
        }
    }
}

// Scripts may make a pool and shut it down; the size is kept to what a machine can run.
RT_REFLECT(FixedThreadPool, "sys.thread.FixedThreadPool", Object) {
    r.construct([](Args a) { return make<FixedThreadPool>(std::clamp(a.integer(0, 1), 1, 256)); });
    r.method("shutdown", &FixedThreadPool::shutdown);
}

}  // namespace rt
