#include "platform/display/ZeroedAllocator.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>

namespace platform {

namespace {

// Blocks from this size on are mapped from the system. Below it the heap's own clearing costs
// at most a few pages, and a mapping per small block would cost more than it saves.
constexpr size_t kMappedFrom = 16 * 1024;

size_t pageSize() {
    static const size_t size = size_t(sysconf(_SC_PAGESIZE));
    return size;
}

bool pageAligned(const void* block) { return reinterpret_cast<uintptr_t>(block) % pageSize() == 0; }

}  // namespace

void* allocateZeroed(size_t bytes) noexcept {
    if (bytes < kMappedFrom) return std::calloc(bytes, 1);
    void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block != MAP_FAILED) return block;
    // Out of mappings (a process may hold only so many): the heap's storage, cleared, given at an
    // offset that is never page-aligned, which it keeps in the byte before, so that `freeZeroed`
    // tells the two apart by the address alone.
    if (bytes > SIZE_MAX - 32) return nullptr;
    auto* heap = static_cast<unsigned char*>(std::calloc(bytes + 32, 1));
    if (!heap) return nullptr;
    const unsigned char offset = pageAligned(heap + 16) ? 32 : 16;
    heap[offset - 1] = offset;
    return heap + offset;
}

void freeZeroed(void* block, size_t bytes) noexcept {
    if (!block) return;
    if (bytes < kMappedFrom) return std::free(block);
    if (pageAligned(block)) {
        munmap(block, bytes);
        return;
    }
    auto* given = static_cast<unsigned char*>(block);
    std::free(given - given[-1]);
}

}  // namespace platform
