#pragma once

#include <functional>

namespace platform {

// Work that other threads hand to the main thread: a worker posts a task, and the application
// runs the posted tasks once per frame, before the "enterFrame" broadcast, on the main thread.
class MainThreadQueue {
public:
    // Any thread.
    static void post(std::function<void()> task);
    // Main thread: runs, in order, the tasks posted before the call; a task posted meanwhile
    // waits for the next call. A task's error goes on to the caller after the task is dropped;
    // the tasks after it stay queued.
    static void drain();
};

}  // namespace platform
