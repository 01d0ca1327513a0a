/*
 * Passes tasks from any thread to the main thread through one locked queue.
 */
#include "platform/app/MainThreadQueue.h"

#include <deque>
#include <mutex>

namespace platform {

namespace {

struct Queue {
    std::mutex mutex;
    std::deque<std::function<void()>> tasks;
};

// Never destroyed: a worker may still post while the program exits.
Queue& queue() {
    static Queue* q = new Queue;
    return *q;
}

}  // namespace

void MainThreadQueue::post(std::function<void()> task) {
    Queue& q = queue();
    std::lock_guard lock(q.mutex);
    q.tasks.push_back(std::move(task));
}

void MainThreadQueue::drain() {
    Queue& q = queue();
    size_t count;
    {
        std::lock_guard lock(q.mutex);
        // Fixing the count first keeps a task that posts itself again from holding drain in this
        // loop forever.
        count = q.tasks.size();
    }
    for (; count > 0; --count) {
        std::function<void()> task;
        {
            std::lock_guard lock(q.mutex);
            task = std::move(q.tasks.front());
            q.tasks.pop_front();
        }
        // Runs without the lock, since a task that posts would otherwise deadlock on the mutex.
        task();
    }
}

}  // namespace platform
