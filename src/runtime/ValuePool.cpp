#include "runtime/ValuePool.h"

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace rt {

namespace {

constexpr size_t kChunkBytes = 64 * 1024;

// Chunks are never returned: their blocks circulate through the free lists. The lists of ended
// threads wait here for other threads.
struct Shared {
    std::mutex mutex;
    std::vector<std::unique_ptr<std::byte[]>> chunks;
    void* heads[ValuePool::kMaxBytes / ValuePool::kGrain] = {};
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
    if (s.heads[cls]) {
        head = std::exchange(s.heads[cls], nullptr);
    } else {
        // Threads the new chunk's blocks into a list, in address order.
        const size_t size = (cls + 1) * kGrain;
        std::byte* chunk = s.chunks.emplace_back(new std::byte[kChunkBytes]).get();
        void* next = nullptr;
        for (size_t at = (kChunkBytes / size - 1) * size;; at -= size) {
            *reinterpret_cast<void**>(chunk + at) = next;
            next = chunk + at;
            if (at == 0) break;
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
