/*
 * Counts script entries per thread and admits one more only while both the count and the thread's
 * remaining stack allow it.
 */
#include "runtime/ScriptNesting.h"

#include <pthread.h>

#include <algorithm>
#include <cstddef>

#include "runtime/Error.h"

namespace rt {

constinit thread_local int ScriptNesting::depth_ = 0;
constinit thread_local const char* ScriptNesting::stackFloor_ = nullptr;
constinit thread_local bool ScriptNesting::floorKnown_ = false;

void ScriptNesting::findStackFloor() noexcept {
    // Set first, so a failed lookup is not retried: the floor stays null and only kMaxLevels
    // bounds the nesting.
    floorKnown_ = true;
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0) return;
    void* lowest = nullptr;
    size_t size = 0;
    if (pthread_attr_getstack(&attributes, &lowest, &size) == 0 && lowest && size > 0) {
        // Of 8 MiB, 1 MiB is kept; of 1 MiB, 256 KiB rather than 128.
        const size_t kept = std::max<size_t>(size / 8, size_t(256) << 10);
        if (kept < size) stackFloor_ = static_cast<const char*>(lowest) + kept;
    }
    pthread_attr_destroy(&attributes);
}

bool ScriptNesting::roomForLevel() noexcept {
    if (!floorKnown_) [[unlikely]] findStackFloor();
    return depth_ < kMaxLevels && !stackLow();
}

ScriptNesting::Level::Level() {
    if (!roomForLevel()) throw Error(Value(kMessage));
    ++depth_;
}

}  // namespace rt
