#pragma once

namespace platform {

// The time source of the frame loop and of Lib::getTimer, replaceable so that tests step time.
class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds from an arbitrary origin, never decreasing.
    virtual double now() = 0;
    // Returns once now() has reached `ms`.
    virtual void waitUntil(double ms) = 0;
};

}  // namespace platform
