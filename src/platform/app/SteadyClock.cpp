/*
 * Counts milliseconds from the clock's own creation and waits by sleeping, then yielding.
 */
#include "platform/app/SteadyClock.h"

#include <thread>

namespace platform {

double SteadyClock::now() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - origin_).count();
}

void SteadyClock::waitUntil(double ms) {
    for (double left = ms - now(); left > 0; left = ms - now()) {
        // With 10 ms left it sleeps 9, then yields until the time comes.
        if (left > 2)
            std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(left - 1));
        else
            std::this_thread::yield();
    }
}

}  // namespace platform
