#pragma once

#include <cstddef>

namespace rt {

// The program's heap: the blocks of the global operator new, whose every form is replaced here for
// the whole process, libraries included. Each block is preceded by a header of kHeader bytes that
// holds what it was charged to the scripts' memory (ScriptMemory::chargeBlock: nothing unless a
// script's work took it), given back when the block is freed. The program's other allocators that
// charge at the allocation (the zeroed storage of pictures, the C libraries' hooks) keep the same
// header on their blocks.
class ProgramHeap {
public:
    ProgramHeap() = delete;

    static constexpr size_t kHeader = 16;

    // A block of `size` bytes, aligned as operator new's blocks are; raises std::bad_alloc when
    // the system has no memory, the bound's script error when the scripts' bound refuses it.
    static void* allocate(size_t size);
    // The same at `alignment` (a power of two).
    static void* allocateAligned(size_t size, size_t alignment);
    static void deallocate(void* block) noexcept;
    static void deallocateAligned(void* block, size_t alignment) noexcept;

    // For the allocation hook of a C library: a block as `allocate` gives, or null when the system
    // has no memory or the scripts' bound refuses it, whatever its size (the library fails as it
    // does without memory); the block resized, its contents kept, or null and the block left as it
    // was. `deallocate` frees it.
    static void* allocateForLibrary(size_t size) noexcept;
    static void* reallocateForLibrary(void* block, size_t size) noexcept;

    // For other allocators: the block of `raw` (kHeader bytes more than the block), its header
    // holding `charged`; the raw storage of a block; what a block was charged.
    static void* headed(void* raw, size_t charged) noexcept {
        *static_cast<size_t*>(raw) = charged;
        return static_cast<unsigned char*>(raw) + kHeader;
    }
    static void* rawOf(void* block) noexcept { return static_cast<unsigned char*>(block) - kHeader; }
    static size_t chargedOf(const void* block) noexcept {
        return *reinterpret_cast<const size_t*>(static_cast<const unsigned char*>(block) - kHeader);
    }
};

}  // namespace rt
