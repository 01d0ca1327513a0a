#pragma once

#include <chrono>

#include "platform/app/Clock.h"

namespace platform {

// Real time from the monotonic system clock.
class SteadyClock final : public Clock {
public:
    double now() override;
    // Sleeps most of the wait and spins the last millisecond, since sleeps overshoot by up to a
    // scheduler tick.
    void waitUntil(double ms) override;

private:
    std::chrono::steady_clock::time_point origin_ = std::chrono::steady_clock::now();
};

}  // namespace platform
