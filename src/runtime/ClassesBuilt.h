#pragma once

#include <atomic>
#include <cstddef>
#include <vector>

namespace rt {

class ClassInfo;

// The classes whose members have been built, in the order they were (a class's base before it):
// the part of the reflection that by-name access has reached so far. A class's statics can be
// read or written by name only once it is here. Members are built on any thread.
class ClassesBuilt {
public:
    ClassesBuilt() = delete;

    // How many there are; it only grows.
    static size_t count() noexcept { return count_.load(std::memory_order_acquire); }
    // Those from the `from`th on.
    static std::vector<const ClassInfo*> since(size_t from);
    // A class whose members are now built (ClassInfo's own call).
    static void add(const ClassInfo* info);

private:
    static inline std::atomic<size_t> count_{0};
};

}  // namespace rt
