#include "ProcessGrowth.h"

#include <atomic>

#include "../SanitizerInterface.h"

#ifdef TEST_HAS_SANITIZER_INTERFACE
#include <cstddef>
// The sanitizers' allocator calls (sanitizer/allocator_interface.h, which g++ 12 does not ship).
extern "C" size_t __sanitizer_get_allocated_size(const volatile void* block);
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*taken)(const volatile void*, size_t),
                                                         void (*given)(const volatile void*));
#else
#include <errno.h>
#include <malloc.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstdlib>

// The C library's own allocator, under the names it keeps for a program that replaces malloc.
extern "C" void* __libc_malloc(size_t bytes);
extern "C" void* __libc_calloc(size_t count, size_t bytes);
extern "C" void* __libc_realloc(void* block, size_t bytes);
extern "C" void* __libc_memalign(size_t alignment, size_t bytes);
extern "C" void* __libc_valloc(size_t bytes);
extern "C" void* __libc_pvalloc(size_t bytes);
extern "C" void __libc_free(void* block);
#endif

namespace growth {
namespace {

constinit std::atomic<int64_t> heldBytes{0};
constinit std::atomic<int64_t> mostBytes{0};

void grew(int64_t bytes) noexcept {
    const int64_t now = heldBytes.fetch_add(bytes, std::memory_order_relaxed) + bytes;
    int64_t most = mostBytes.load(std::memory_order_relaxed);
    while (now > most && !mostBytes.compare_exchange_weak(most, now, std::memory_order_relaxed)) {
    }
}

void shrank(int64_t bytes) noexcept { heldBytes.fetch_sub(bytes, std::memory_order_relaxed); }

#ifdef TEST_HAS_SANITIZER_INTERFACE
void taken(const volatile void*, size_t bytes) { grew(int64_t(bytes)); }
void given(const volatile void* block) { shrank(int64_t(__sanitizer_get_allocated_size(block))); }

// Installed before any thread starts.
[[maybe_unused]] const int hooked = __sanitizer_install_malloc_and_free_hooks(taken, given);
#endif

}  // namespace

int64_t held() {
    const int64_t now = heldBytes.load();
    mostBytes = now;
    return now;
}

int64_t most() { return mostBytes; }

#ifndef TEST_HAS_SANITIZER_INTERFACE
namespace {

// A block the C library's allocator gave, counted at its usable size.
void* counted(void* block) noexcept {
    if (block) grew(int64_t(malloc_usable_size(block)));
    return block;
}

// A mapping's length as the system maps it, in whole pages.
int64_t pagesOf(size_t bytes) noexcept {
    static const size_t page = size_t(sysconf(_SC_PAGESIZE));
    return int64_t((bytes + page - 1) / page * page);
}

// The private anonymous mappings counted, by their start, so that an unmapping gives back only
// what was counted: a table in fixed room (nothing may be allocated here), open-addressed.
class Mappings {
public:
    // Counts the mapping; not when the table is full.
    void add(uintptr_t start, int64_t bytes) noexcept {
        bool added = false;
        {
            const Locked locked(lock_);
            added = insert(start, bytes);
        }
        if (added) grew(bytes);
    }

    // Gives back `bytes` of the counted mapping that starts at `start` (what is left of it stays
    // counted, from where it now starts); what was given back.
    int64_t take(uintptr_t start, int64_t bytes) noexcept {
        int64_t taken = 0;
        {
            const Locked locked(lock_);
            size_t i = home(start);
            while (slots_[i].start && slots_[i].start != start) i = (i + 1) & kMask;
            if (!slots_[i].start) return 0;
            taken = std::min(bytes, slots_[i].bytes);
            const int64_t left = slots_[i].bytes - taken;
            erase(i);
            if (left > 0 && !insert(start + uintptr_t(taken), left)) taken += left;
        }
        shrank(taken);
        return taken;
    }

private:
    static constexpr size_t kSlots = size_t(1) << 20, kMask = kSlots - 1;
    struct Slot {
        uintptr_t start;  // 0 for a free slot
        int64_t bytes;
    };
    struct Locked {
        explicit Locked(std::atomic_flag& lock) : lock(lock) {
            while (lock.test_and_set(std::memory_order_acquire)) {
            }
        }
        ~Locked() { lock.clear(std::memory_order_release); }
        std::atomic_flag& lock;
    };

    static size_t home(uintptr_t start) noexcept { return size_t((start >> 12) * 0x9E3779B97F4A7C15ull >> 44) & kMask; }

    // Whether the mapping found room in the table.
    bool insert(uintptr_t start, int64_t bytes) noexcept {
        if (used_ == kSlots / 2) return false;
        size_t i = home(start);
        while (slots_[i].start) i = (i + 1) & kMask;
        slots_[i] = {start, bytes};
        ++used_;
        return true;
    }

    // Frees slot i, moving back the entries after it that would no longer be found.
    void erase(size_t i) noexcept {
        for (size_t j = (i + 1) & kMask; slots_[j].start; j = (j + 1) & kMask) {
            const size_t k = home(slots_[j].start);
            const bool movable = i <= j ? (k <= i || k > j) : (k <= i && k > j);
            if (movable) slots_[i] = slots_[j], i = j;
        }
        slots_[i].start = 0;
        --used_;
    }

    Slot slots_[kSlots]{};
    size_t used_ = 0;
    std::atomic_flag lock_{};
};

constinit Mappings mappings;

bool privateAnonymous(int flags) noexcept { return (flags & MAP_ANONYMOUS) && (flags & MAP_TYPE) == MAP_PRIVATE; }

}  // namespace
#endif

}  // namespace growth

#ifndef TEST_HAS_SANITIZER_INTERFACE
// The process's allocation entry points, for every library of it: each calls the C library's
// own and counts what it gives and takes back.
extern "C" {

void* malloc(size_t bytes) noexcept { return growth::counted(__libc_malloc(bytes)); }

void* calloc(size_t count, size_t bytes) noexcept { return growth::counted(__libc_calloc(count, bytes)); }

void free(void* block) noexcept {
    if (!block) return;
    growth::shrank(int64_t(malloc_usable_size(block)));
    __libc_free(block);
}

void* realloc(void* block, size_t bytes) noexcept {
    const size_t had = block ? malloc_usable_size(block) : 0;
    void* resized = __libc_realloc(block, bytes);
    // realloc(block, 0) frees the block and gives null; any other null leaves it as it was.
    if (resized || bytes == 0) growth::shrank(int64_t(had));
    return growth::counted(resized);
}

void* memalign(size_t alignment, size_t bytes) noexcept { return growth::counted(__libc_memalign(alignment, bytes)); }

void* aligned_alloc(size_t alignment, size_t bytes) noexcept {
    return growth::counted(__libc_memalign(alignment, bytes));
}

int posix_memalign(void** block, size_t alignment, size_t bytes) noexcept {
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
    void* made = growth::counted(__libc_memalign(alignment, bytes));
    if (!made) return ENOMEM;
    *block = made;
    return 0;
}

void* valloc(size_t bytes) noexcept { return growth::counted(__libc_valloc(bytes)); }

void* pvalloc(size_t bytes) noexcept { return growth::counted(__libc_pvalloc(bytes)); }

// Mappings are made by the system call itself, as the C library's own functions do. Only private
// anonymous ones are counted: a file's pages are the file's, and a shared mapping (a sound
// server's pool of 64 MB for each client) takes pages only as they are written.
void* mmap(void* at, size_t bytes, int protection, int flags, int file, off_t offset) noexcept {
    void* mapped = reinterpret_cast<void*>(syscall(SYS_mmap, at, bytes, protection, flags, file, offset));
    if (mapped != MAP_FAILED && growth::privateAnonymous(flags))
        growth::mappings.add(reinterpret_cast<uintptr_t>(mapped), growth::pagesOf(bytes));
    return mapped;
}

void* mmap64(void* at, size_t bytes, int protection, int flags, int file, off_t offset) noexcept {
    return mmap(at, bytes, protection, flags, file, offset);
}

void* mremap(void* at, size_t had, size_t bytes, int flags, ...) noexcept {
    void* to = nullptr;
    if (flags & MREMAP_FIXED) {
        va_list rest;
        va_start(rest, flags);
        to = va_arg(rest, void*);
        va_end(rest);
    }
    void* moved = reinterpret_cast<void*>(syscall(SYS_mremap, at, had, bytes, flags, to));
    if (moved != MAP_FAILED && growth::mappings.take(reinterpret_cast<uintptr_t>(at), growth::pagesOf(had)) > 0)
        growth::mappings.add(reinterpret_cast<uintptr_t>(moved), growth::pagesOf(bytes));
    return moved;
}

int munmap(void* at, size_t bytes) noexcept {
    const int unmapped = int(syscall(SYS_munmap, at, bytes));
    if (unmapped == 0) growth::mappings.take(reinterpret_cast<uintptr_t>(at), growth::pagesOf(bytes));
    return unmapped;
}
}
#endif
