#include "runtime/ValuePool.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "runtime/ScriptMemory.h"

namespace rt {

namespace {

constexpr size_t kChunkBytes = 64 * 1024;

// A refill threads about a page of a chunk's blocks, so that the pages of a chunk that no block
// has been taken from yet stay untouched (and take no memory).
constexpr size_t kRefillBytes = 4096;

// Chunks are never returned: their blocks circulate through the free lists. The lists of ended
// threads wait here for other threads. Each class carves its blocks from a chunk of its own, from
// `carved` on.
struct Shared {
    static constexpr size_t kClasses = ValuePool::kMaxBytes / ValuePool::kGrain;
    std::mutex mutex;
    std::vector<std::unique_ptr<std::byte[]>> chunks;
    void* heads[kClasses] = {};
    std::byte* carved[kClasses] = {};
    std::byte* chunkEnd[kClasses] = {};
};

Shared& shared() {
    static Shared* instance = new Shared;  // outlives every thread that may still free blocks
    return *instance;
}

}  // namespace

constinit thread_local ValuePool::FreeLists ValuePool::lists_{};

void ValuePool::handOverAtThreadEnd() {
    static thread_local ThreadEnd threadEnd;
    (void)threadEnd;
    lists_.handsOverAtEnd = true;
}

void* ValuePool::refill(size_t cls) {
    if (!lists_.handsOverAtEnd) handOverAtThreadEnd();
    void*& head = lists_.heads[cls];
    Shared& s = shared();
    const std::lock_guard lock(s.mutex);
    // The chunks serve every thread's work, the game's and the scripts' alike: the blocks are
    // charged by what holds them.
    const ScriptMemory::Uncharged uncharged;
    if (s.heads[cls]) {
        head = std::exchange(s.heads[cls], nullptr);
    } else {
        // Threads the class's next blocks into a list, in address order, from a new chunk when
        // its own has too little left.
        const size_t size = (cls + 1) * kGrain;
        if (size_t(s.chunkEnd[cls] - s.carved[cls]) < size) {
            s.carved[cls] = s.chunks.emplace_back(new std::byte[kChunkBytes]).get();
            s.chunkEnd[cls] = s.carved[cls] + kChunkBytes / size * size;
        }
        const size_t count = std::min(kRefillBytes / size, size_t(s.chunkEnd[cls] - s.carved[cls]) / size);
        std::byte* const first = s.carved[cls];
        s.carved[cls] += count * size;
        void* next = nullptr;
        for (size_t i = count; i-- > 0;) {
            *reinterpret_cast<void**>(first + i * size) = next;
            next = first + i * size;
        }
        head = next;
    }
    void* block = head;
    head = *static_cast<void**>(block);
    return block;
}

ValuePool::ThreadEnd::~ThreadEnd() {
    Shared& s = shared();
    const std::lock_guard lock(s.mutex);
    for (size_t c = 0; c < kClasses; ++c) {
        void*& mine = lists_.heads[c];
        if (!mine) continue;
        void* tail = mine;
        while (*static_cast<void**>(tail)) tail = *static_cast<void**>(tail);
        *static_cast<void**>(tail) = s.heads[c];
        s.heads[c] = std::exchange(mine, nullptr);
    }
}

}  // namespace rt
