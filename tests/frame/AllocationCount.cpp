/*
 * Counts calls of the replaced global operator new in one atomic and takes the memory from
 * rt::ProgramHeap, so the deletes must return it there.
 */
#include "AllocationCount.h"

#include <atomic>

#include "runtime/ProgramHeap.h"

namespace {
std::atomic<size_t> allocations = 0;
}  // namespace

size_t allocationsMade() { return allocations.load(); }

#ifndef TEST_HAS_SANITIZER_INTERFACE
void* operator new(size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return rt::ProgramHeap::allocate(size);
}
void operator delete(void* p) noexcept { rt::ProgramHeap::deallocate(p); }
void operator delete(void* p, size_t) noexcept { rt::ProgramHeap::deallocate(p); }
#endif
