#pragma once

#include <algorithm>

#include "platform/app/Clock.h"

namespace platform {

// Time that moves only when told: tests step frames with it deterministically. Waiting jumps
// straight to the awaited time.
class ManualClock final : public Clock {
public:
    explicit ManualClock(double startMs = 0) : now_(startMs) {}

    double now() override { return now_; }
    void waitUntil(double ms) override { now_ = std::max(now_, ms); }
    void advance(double ms) { now_ += std::max(ms, 0.0); }

private:
    double now_;
};

}  // namespace platform
