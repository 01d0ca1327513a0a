#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

namespace platform {

// Zeroed storage of `bytes`: a block of a few pages or more is fresh pages from the system
// (which hold no memory until written), a smaller one comes from calloc. Null when there is none.
// Charged to the scripts' memory as the program's heap charges its blocks (rt::ProgramHeap),
// which raises the bound's script error for one past it.
void* allocateZeroed(size_t bytes);
// Gives back a block of `allocateZeroed`, of the same size.
void freeZeroed(void* block, size_t bytes) noexcept;

// An allocator whose storage comes zeroed and which leaves value-initialised elements as the
// storage holds them. A large block is fresh pages from the system, which hold no memory until
// written: a transparent bitmap holds memory only where something is drawn on it (the heap would
// clear a block it reuses, writing every page). So elements made without a value are zero only
// in new storage: a vector grows that way (its constructor, resize) only past its capacity, or
// overwrites what it grew by.
template <class T>
struct ZeroedAllocator {
    using value_type = T;

    ZeroedAllocator() = default;
    template <class U>
    ZeroedAllocator(const ZeroedAllocator<U>&) noexcept {}

    T* allocate(size_t n) {
        if (n > SIZE_MAX / sizeof(T)) throw std::bad_alloc();
        if (void* storage = allocateZeroed(n * sizeof(T))) return static_cast<T*>(storage);
        throw std::bad_alloc();
    }
    void deallocate(T* p, size_t n) noexcept { freeZeroed(p, n * sizeof(T)); }

    template <class U>
    void construct(U*) noexcept {}
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }

    template <class U>
    bool operator==(const ZeroedAllocator<U>&) const noexcept {
        return true;
    }
};

// Premultiplied or straight 0xAARRGGBB pixels, row by row.
using PixelVector = std::vector<uint32_t, ZeroedAllocator<uint32_t>>;

}  // namespace platform
