#include <cstddef>
#include <cstdint>
#include <new>

#include "quorvex/hscript/Interp.h"
#include "runtime/AddressSanitizer.h"
#include "runtime/ValuePool.h"

namespace quorvex::hscript {
namespace {

// A list of locals of a few slots takes a block of the value pool. The list a function captures
// is often longer (a function made in a call of a function that captured the top level's locals
// holds all of those and the call's), past the pool's largest block: such blocks are kept for
// reuse on free lists of the thread that freed them, a few sizes of whole groups of slots, each
// list holding a bounded number (a block past it goes back to the general allocator). Every
// block is a block of its own of the general allocator, so a thread's lists are simply freed as
// it ends, and a block freed on another thread than the one that took it is still kept right.
constexpr size_t kPooledSlots = rt::ValuePool::kMaxBytes / sizeof(LocalSlot);
constexpr size_t kSlotGroup = 8;
constexpr size_t kKeptSlots = 64;  // the longest list whose block is kept
constexpr size_t kClasses = (kKeptSlots - kPooledSlots) / kSlotGroup;
constexpr uint32_t kKeptPerClass = 128;

struct SpareBlock {
    SpareBlock* next;
};

struct SpareLists {
    SpareBlock* heads[kClasses];
    uint32_t counts[kClasses];
    // Whether the thread frees the lists as it ends: not yet, it will, or it has (and keeps none).
    enum : uint8_t { Unarranged, Arranged, Ended } end;
};

constinit thread_local SpareLists spare{};

struct FreeAtThreadEnd {
    ~FreeAtThreadEnd() {
        for (size_t c = 0; c < kClasses; ++c)
            while (SpareBlock* b = spare.heads[c]) {
                spare.heads[c] = b->next;
                ::operator delete(b);
            }
        spare.end = SpareLists::Ended;
    }
};

bool kept(size_t n) noexcept { return !rt::kAddressSanitized && n > kPooledSlots && n <= kKeptSlots; }
size_t classOf(size_t n) noexcept { return (n - kPooledSlots - 1) / kSlotGroup; }
size_t blockBytes(size_t cls) noexcept { return (kPooledSlots + (cls + 1) * kSlotGroup) * sizeof(LocalSlot); }

}  // namespace

LocalSlot* LocalsAllocator::allocate(size_t n) {
    if (!kept(n)) return rt::PoolAllocator<LocalSlot>().allocate(n);
    const size_t cls = classOf(n);
    if (SpareBlock* b = spare.heads[cls]) {
        spare.heads[cls] = b->next;
        --spare.counts[cls];
        return reinterpret_cast<LocalSlot*>(b);
    }
    return static_cast<LocalSlot*>(::operator new(blockBytes(cls)));
}

void LocalsAllocator::deallocate(LocalSlot* slots, size_t n) noexcept {
    if (!kept(n)) return rt::PoolAllocator<LocalSlot>().deallocate(slots, n);
    const size_t cls = classOf(n);
    if (spare.end != SpareLists::Arranged) [[unlikely]] {
        if (spare.end == SpareLists::Ended) return ::operator delete(slots);
        static thread_local FreeAtThreadEnd freeing;
        (void)freeing;
        spare.end = SpareLists::Arranged;
    }
    if (spare.counts[cls] == kKeptPerClass) return ::operator delete(slots);
    auto* const b = reinterpret_cast<SpareBlock*>(slots);
    b->next = spare.heads[cls];
    spare.heads[cls] = b;
    ++spare.counts[cls];
}

}  // namespace quorvex::hscript
