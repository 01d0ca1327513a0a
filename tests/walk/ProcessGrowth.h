#pragma once

// How much the process grew at its most over a stretch of work, measured from outside the
// scripts' view: its own resident size (under the address sanitizer, which keeps freed memory in
// quarantine and guards every block, what its heap's blocks hold, counted by the allocator's
// hooks).

#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <fstream>
#include <string>

#include "../SanitizerInterface.h"
#ifdef TEST_HAS_SANITIZER_INTERFACE
// The sanitizers' allocator calls (sanitizer/allocator_interface.h, which g++ 12 does not ship).
extern "C" size_t __sanitizer_get_allocated_size(const volatile void* block);
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*taken)(const volatile void*, size_t),
                                                         void (*given)(const volatile void*));
#endif

namespace growth {

#ifdef TEST_HAS_SANITIZER_INTERFACE
inline std::atomic<int64_t> heapHeld{0};
inline std::atomic<int64_t> heapMost{0};

inline void heapTaken(const volatile void*, size_t bytes) {
    const int64_t now = heapHeld.fetch_add(int64_t(bytes), std::memory_order_relaxed) + int64_t(bytes);
    int64_t most = heapMost.load(std::memory_order_relaxed);
    while (now > most && !heapMost.compare_exchange_weak(most, now, std::memory_order_relaxed)) {
    }
}

inline void heapGiven(const volatile void* block) {
    heapHeld.fetch_sub(int64_t(__sanitizer_get_allocated_size(block)), std::memory_order_relaxed);
}

// Installed before any thread starts.
[[maybe_unused]] inline const int heapCounted = __sanitizer_install_malloc_and_free_hooks(heapTaken, heapGiven);

// The heap's size now; from now on the most it reaches is counted afresh (mostResident).
inline int64_t resident(bool = false) {
    heapMost = heapHeld.load();
    return heapMost;
}

inline int64_t mostResident() { return heapMost; }
#else
// The resident size now, with the allocator's free pages given back unless `asLeft`; from now on
// the most it reaches is counted afresh (mostResident). Pages given back are taken again by the
// allocator's next blocks, a page for a few bytes where its free room lies scattered: what was
// left resident is the measure where that must not count as growth.
inline int64_t resident(bool asLeft = false) {
    if (!asLeft) ::malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    int64_t pages = 0, residentPages = 0;
    std::ifstream("/proc/self/statm") >> pages >> residentPages;
    return residentPages * ::sysconf(_SC_PAGESIZE);
}

// The most the resident size reached since resident() was read.
inline int64_t mostResident() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stoll(line.substr(6)) << 10;
    return 0;
}
#endif

}  // namespace growth
