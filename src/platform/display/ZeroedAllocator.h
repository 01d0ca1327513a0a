#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

namespace platform {

// An allocator whose storage comes zeroed (calloc) and which leaves value-initialised elements
// as the storage holds them. A large block is fresh pages from the system, which hold no memory
// until written: a transparent bitmap holds memory only where something is drawn on it. So
// elements made without a value are zero only in new storage: a vector grows that way (its
// constructor, resize) only past its capacity, or overwrites what it grew by.
template <class T>
struct ZeroedAllocator {
    using value_type = T;

    ZeroedAllocator() = default;
    template <class U>
    ZeroedAllocator(const ZeroedAllocator<U>&) noexcept {}

    T* allocate(size_t n) {
        if (void* storage = std::calloc(n, sizeof(T))) return static_cast<T*>(storage);
        throw std::bad_alloc();
    }
    void deallocate(T* p, size_t) noexcept { std::free(p); }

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
