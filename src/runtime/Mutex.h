#pragma once

#include <cstdint>
#include <mutex>
#include <thread>

#include "runtime/Reflect.h"

namespace rt {

// A lock that scripts can hold by name: `acquire` waits for it (again by its holder: it counts),
// `release` gives one back. A release by a thread that does not hold it is ignored, and a lock
// dropped while held is let go first.
class Mutex final : public Object {
    RT_CLASS(Mutex);

public:
    Mutex() = default;
    ~Mutex() override;

    void acquire();
    bool tryAcquire();
    void release();

private:
    std::recursive_mutex mutex_;
    std::mutex state_;
    std::thread::id holder_;
    int32_t depth_ = 0;
};

}  // namespace rt
