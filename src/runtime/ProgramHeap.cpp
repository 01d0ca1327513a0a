/*
 * Backs the process's global new and delete with malloc, noting ahead of each block what it was
 * charged to ScriptMemory. Because the charge travels with the block, freeing gives back that same
 * amount whatever work is running by then. Each allocation takes its charge first and returns it
 * if the system then has no memory. The operators raise on failure, the library functions return
 * null, and blocks aligned beyond the header's size have a layout of their own, so they must be
 * freed with the alignment they were allocated with.
 */
#include "runtime/ProgramHeap.h"

#include <cstdlib>
#include <new>

#include "runtime/AddressSanitizer.h"
#include "runtime/ScriptMemory.h"

namespace rt {

void* ProgramHeap::allocate(size_t size) {
    // Without this check a size near SIZE_MAX would wrap when the header is added and yield a tiny
    // block.
    if (size > SIZE_MAX - kHeader) throw std::bad_alloc();
    // Charged before malloc, so a refusal by the scripts' bound raises while there is no storage
    // to give back.
    const size_t charged = ScriptMemory::chargeBlock(size + kHeader);
    void* raw = std::malloc(size + kHeader);
    if (!raw) [[unlikely]] {
        ScriptMemory::releaseBlock(charged);
        throw std::bad_alloc();
    }
    return headed(raw, charged);
}

void ProgramHeap::deallocate(void* block) noexcept {
    if (!block) return;
    // The charge is read from the header, so this has to come before the free.
    ScriptMemory::releaseBlock(chargedOf(block));
    std::free(rawOf(block));
}

void* ProgramHeap::allocateForLibrary(size_t size) noexcept {
    size_t charged = 0;
    // The size test comes first so that the sum passed to the charge cannot wrap.
    if (size > SIZE_MAX - kHeader || !ScriptMemory::chargeLibraryBlock(size + kHeader, charged)) return nullptr;
    void* raw = std::malloc(size + kHeader);
    if (!raw) {
        ScriptMemory::releaseBlock(charged);
        return nullptr;
    }
    return headed(raw, charged);
}

// The new charge is taken while the old one still stands, so either failure leaves the old block,
// its header and its charge as they were. A size of zero still asks realloc for the header's 16
// bytes, so it resizes the block rather than freeing it. Blocks aligned beyond the header must not
// come here, because `rawOf` steps back only kHeader bytes.
void* ProgramHeap::reallocateForLibrary(void* block, size_t size) noexcept {
    if (!block) return allocateForLibrary(size);
    // Charged anew as the work now is; the old block's charge goes with it.
    size_t charged = 0;
    if (size > SIZE_MAX - kHeader || !ScriptMemory::chargeLibraryBlock(size + kHeader, charged)) return nullptr;
    // Read before realloc, which may free the old storage along with its header.
    const size_t had = chargedOf(block);
    void* raw = std::realloc(rawOf(block), size + kHeader);
    if (!raw) {
        ScriptMemory::releaseBlock(charged);
        return nullptr;
    }
    ScriptMemory::releaseBlock(had);
    // realloc carried the old header over with the contents; this overwrites it with the new
    // charge.
    return headed(raw, charged);
}

// The header lies in the alignment's room before the block: the raw storage begins `alignment`
// bytes before it.
void* ProgramHeap::allocateAligned(size_t size, size_t alignment) {
    // A 16-byte header keeps an alignment of up to 16 intact, so the plain layout serves.
    // `deallocateAligned` makes the same test and must be given the same alignment to pick the
    // matching layout.
    if (alignment <= kHeader) return allocate(size);
    if (size > SIZE_MAX - 2 * alignment) throw std::bad_alloc();
    // The size rounded up to a multiple of the alignment, plus one alignment in front for the
    // header. For 100 bytes at 64: 227 / 64 * 64 = 192, which is 64 in front and 128 for the
    // block.
    const size_t rawSize = (size + 2 * alignment - 1) / alignment * alignment;
    const size_t charged = ScriptMemory::chargeBlock(rawSize);
    auto* raw = static_cast<unsigned char*>(std::aligned_alloc(alignment, rawSize));
    if (!raw) {
        ScriptMemory::releaseBlock(charged);
        throw std::bad_alloc();
    }
    // At an alignment of 64 the header starts at raw + 48 and the block at raw + 64, which is
    // itself aligned.
    return headed(raw + alignment - kHeader, charged);
}

void ProgramHeap::deallocateAligned(void* block, size_t alignment) noexcept {
    if (alignment <= kHeader) return deallocate(block);
    if (!block) return;
    ScriptMemory::releaseBlock(chargedOf(block));
    // Steps back the whole alignment, not kHeader, to reach the address aligned_alloc returned.
    std::free(static_cast<unsigned char*>(block) - alignment);
}

}  // namespace rt

// The global allocation functions of the whole process. Weak, so that a program that counts its
// allocations (a benchmark's, a test's) can wrap them, calling ProgramHeap itself. Under
// AddressSanitizer, whose runtime brings weak ones of its own that the link would take first, they
// are strong: the sanitizer checks the blocks through the malloc and free they call.
#ifdef RT_ADDRESS_SANITIZED
#define RT_GLOBAL_ALLOCATION
#else
#define RT_GLOBAL_ALLOCATION __attribute__((weak))
#endif

RT_GLOBAL_ALLOCATION void* operator new(size_t size) { return rt::ProgramHeap::allocate(size); }
RT_GLOBAL_ALLOCATION void* operator new[](size_t size) { return rt::ProgramHeap::allocate(size); }
RT_GLOBAL_ALLOCATION void* operator new(size_t size, const std::nothrow_t&) noexcept {
    try {
        return rt::ProgramHeap::allocate(size);
    } catch (...) {
        return nullptr;
    }
}
RT_GLOBAL_ALLOCATION void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    return operator new(size, std::nothrow);
}
RT_GLOBAL_ALLOCATION void operator delete(void* block) noexcept { rt::ProgramHeap::deallocate(block); }
RT_GLOBAL_ALLOCATION void operator delete[](void* block) noexcept { rt::ProgramHeap::deallocate(block); }
// The sized forms ignore the size, since the header already holds what has to be given back.
RT_GLOBAL_ALLOCATION void operator delete(void* block, size_t) noexcept { rt::ProgramHeap::deallocate(block); }
RT_GLOBAL_ALLOCATION void operator delete[](void* block, size_t) noexcept { rt::ProgramHeap::deallocate(block); }
// The language calls this form when a constructor raises inside a nothrow new-expression.
RT_GLOBAL_ALLOCATION void operator delete(void* block, const std::nothrow_t&) noexcept {
    rt::ProgramHeap::deallocate(block);
}
RT_GLOBAL_ALLOCATION void operator delete[](void* block, const std::nothrow_t&) noexcept {
    rt::ProgramHeap::deallocate(block);
}

RT_GLOBAL_ALLOCATION void* operator new(size_t size, std::align_val_t alignment) {
    return rt::ProgramHeap::allocateAligned(size, static_cast<size_t>(alignment));
}
RT_GLOBAL_ALLOCATION void* operator new[](size_t size, std::align_val_t alignment) {
    return rt::ProgramHeap::allocateAligned(size, static_cast<size_t>(alignment));
}
RT_GLOBAL_ALLOCATION void* operator new(size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    try {
        return rt::ProgramHeap::allocateAligned(size, static_cast<size_t>(alignment));
    } catch (...) {
        return nullptr;
    }
}
RT_GLOBAL_ALLOCATION void* operator new[](size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return operator new(size, alignment, std::nothrow);
}
RT_GLOBAL_ALLOCATION void operator delete(void* block, std::align_val_t alignment) noexcept {
    rt::ProgramHeap::deallocateAligned(block, static_cast<size_t>(alignment));
}
RT_GLOBAL_ALLOCATION void operator delete[](void* block, std::align_val_t alignment) noexcept {
    rt::ProgramHeap::deallocateAligned(block, static_cast<size_t>(alignment));
}
// Here the size is ignored but the alignment is not: it decides where the raw storage begins.
RT_GLOBAL_ALLOCATION void operator delete(void* block, size_t, std::align_val_t alignment) noexcept {
    rt::ProgramHeap::deallocateAligned(block, static_cast<size_t>(alignment));
}
RT_GLOBAL_ALLOCATION void operator delete[](void* block, size_t, std::align_val_t alignment) noexcept {
    rt::ProgramHeap::deallocateAligned(block, static_cast<size_t>(alignment));
}
RT_GLOBAL_ALLOCATION void operator delete(void* block, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    rt::ProgramHeap::deallocateAligned(block, static_cast<size_t>(alignment));
}
RT_GLOBAL_ALLOCATION void operator delete[](void* block, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    rt::ProgramHeap::deallocateAligned(block, static_cast<size_t>(alignment));
}
