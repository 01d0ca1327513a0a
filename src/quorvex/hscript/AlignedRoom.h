#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

namespace quorvex::hscript {

// An allocator for lists of the machine's over-aligned records (its steps, a frame's slots) that
// takes plain blocks of the general allocator and aligns within them: its own aligned path splits
// a larger block at every request and merges the pieces as they are freed, several times the cost
// of a plain block, and a script's load makes a few such lists for each function it compiles.
// The byte before the aligned start holds how far past the block's start it is.
template <class T>
struct AlignedRoom {
    using value_type = T;
    static_assert(alignof(T) <= 128, "the offset fits the byte before the start");

    AlignedRoom() noexcept = default;
    template <class U>
    AlignedRoom(const AlignedRoom<U>&) noexcept {}

    T* allocate(size_t n) {
        if (n > (SIZE_MAX - alignof(T)) / sizeof(T)) throw std::bad_array_new_length();
        auto* raw = static_cast<unsigned char*>(::operator new(n * sizeof(T) + alignof(T)));
        const size_t past = alignof(T) - reinterpret_cast<uintptr_t>(raw) % alignof(T);
        unsigned char* start = raw + past;
        start[-1] = static_cast<unsigned char>(past);
        return reinterpret_cast<T*>(start);
    }
    void deallocate(T* p, size_t) noexcept {
        auto* start = reinterpret_cast<unsigned char*>(p);
        ::operator delete(start - start[-1]);
    }
    template <class U>
    bool operator==(const AlignedRoom<U>&) const noexcept {
        return true;
    }
};

}  // namespace quorvex::hscript
