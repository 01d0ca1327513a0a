#pragma once

#include "runtime/Object.h"

namespace rt {

// A point in time, held as milliseconds since 1970-01-01 00:00 UTC.
class Date final : public Object {
public:
    explicit Date(double time) noexcept : time_(time) {}
    double getTime() const noexcept { return time_; }

private:
    double time_;
};

}  // namespace rt
