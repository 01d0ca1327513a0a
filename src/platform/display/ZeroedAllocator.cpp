#include "platform/display/ZeroedAllocator.h"

#include <sys/mman.h>

#include <cstdlib>

#include "runtime/ProgramHeap.h"
#include "runtime/ScriptMemory.h"

namespace platform {

namespace {

using rt::ProgramHeap;

// Blocks from this size on are mapped from the system. Below it the heap's own clearing costs
// at most a few pages, and a mapping per small block would cost more than it saves.
constexpr size_t kMappedFrom = 16 * 1024;

// The header of the program's heap before each block, its second word telling a mapping from the
// heap's storage.
enum Storage : size_t { Heap, Mapped };

Storage& storageOf(void* block) { return static_cast<Storage*>(ProgramHeap::rawOf(block))[1]; }

}  // namespace

void* allocateZeroed(size_t bytes) {
    if (bytes > SIZE_MAX - ProgramHeap::kHeader) return nullptr;
    const size_t rawBytes = bytes + ProgramHeap::kHeader;
    const size_t charged = rt::ScriptMemory::chargeBlock(rawBytes);
    void* raw = nullptr;
    Storage storage = Heap;
    if (bytes >= kMappedFrom) {
        raw = mmap(nullptr, rawBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (raw == MAP_FAILED) raw = nullptr;
        else storage = Mapped;
    }
    // Small, or out of mappings (a process may hold only so many): the heap's storage, cleared.
    if (!raw) raw = std::calloc(rawBytes, 1);
    if (!raw) {
        rt::ScriptMemory::releaseBlock(charged);
        return nullptr;
    }
    void* block = ProgramHeap::headed(raw, charged);
    storageOf(block) = storage;
    return block;
}

void freeZeroed(void* block, size_t bytes) noexcept {
    if (!block) return;
    rt::ScriptMemory::releaseBlock(ProgramHeap::chargedOf(block));
    void* raw = ProgramHeap::rawOf(block);
    if (storageOf(block) == Mapped) munmap(raw, bytes + ProgramHeap::kHeader);
    else std::free(raw);
}

}  // namespace platform
