#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>

#include "runtime/AddressSanitizer.h"

namespace rt {

// Small blocks for the heap storage of values: the objects of strings, arrays and records and
// the item buffers of value lists. A parsed document is hundreds of thousands of such blocks;
// taking them from per-thread free lists of a few sizes instead of the general allocator makes
// building and freeing it several times cheaper.
//
// A freed block goes to the free list of the thread that frees it, whichever thread took it, and
// is kept for the next block of its size: the pool grows to the peak and does not shrink. A
// thread's lists pass to the other threads when it ends. Larger blocks, and every block in
// builds with the address sanitizer (so that it still sees use after free), go to the general
// allocator.
class ValuePool {
public:
    static constexpr size_t kGrain = 16;
    static constexpr size_t kMaxBytes = 128;

    static void* allocate(size_t bytes) {
        if (!pooled(bytes)) return ::operator new(bytes);
        void*& head = lists_.heads[sizeClass(bytes)];
        void* block = head;
        if (!block) return refill(sizeClass(bytes));
        head = *static_cast<void**>(block);
        // The next block of the class is written soon, and its link read: fetch it now.
        __builtin_prefetch(head, 1);
        return block;
    }

    // What a block of `bytes` takes of the pool: all of it, or nothing for one of the general
    // allocator, whose blocks are charged to the scripts' memory by the allocator itself.
    static size_t pooledBytes(size_t bytes) noexcept { return pooled(bytes) ? bytes : 0; }

    static void deallocate(void* block, size_t bytes) noexcept {
        if (!pooled(bytes)) {
            ::operator delete(block);
            return;
        }
        if (!lists_.handsOverAtEnd) handOverAtThreadEnd();  // a thread that only frees
        void*& head = lists_.heads[sizeClass(bytes)];
        *static_cast<void**>(block) = head;
        head = block;
    }

private:
    static constexpr size_t kClasses = kMaxBytes / kGrain;

    struct FreeLists {
        void* heads[kClasses];
        bool handsOverAtEnd;
    };

    static bool pooled(size_t bytes) noexcept {
        return !kAddressSanitized && bytes - 1 < kMaxBytes;  // zero wraps round to the general allocator
    }
    static size_t sizeClass(size_t bytes) noexcept { return (bytes - 1) / kGrain; }
    // Takes a block of the class from the lists of ended threads or from a new chunk.
    static void* refill(size_t cls);
    // Makes the calling thread hand its lists to the shared ones when it ends.
    static void handOverAtThreadEnd();
    struct ThreadEnd {
        ~ThreadEnd();
    };

    static constinit thread_local FreeLists lists_;
};

// The allocation of a standard allocator whose elements take blocks of the pool.
template <class T>
struct PoolAllocator {
    using value_type = T;
    using size_type = size_t;
    using difference_type = ptrdiff_t;
    using propagate_on_container_move_assignment = std::true_type;
    using is_always_equal = std::true_type;

    T* allocate(size_t n) {
        if (n > SIZE_MAX / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(ValuePool::allocate(n * sizeof(T)));
    }
    void deallocate(T* items, size_t n) noexcept { ValuePool::deallocate(items, n * sizeof(T)); }
};

// A base that gives a class's objects blocks of the pool.
struct PoolAllocated {
    static void* operator new(size_t bytes) { return ValuePool::allocate(bytes); }
    static void operator delete(void* block, size_t bytes) noexcept { ValuePool::deallocate(block, bytes); }
};

}  // namespace rt
