#include "runtime/LiveCount.h"

#include <pthread.h>

#include <mutex>

namespace rt::detail {

constinit thread_local LiveTally liveTally;

namespace {

constinit std::mutex listMutex;
constinit LiveTally* listed = nullptr;  // guarded by listMutex
constinit std::atomic<int64_t> shared{0};

// At a listed thread's end, after its C++ thread-local objects are gone: its tally leaves the
// list for the shared count, which counts whatever that thread still makes or deletes.
void unlist(void* tallyOfThread) noexcept {
    auto* tally = static_cast<LiveTally*>(tallyOfThread);
    const std::lock_guard lock(listMutex);
    for (LiveTally** at = &listed; *at; at = &(*at)->next)
        if (*at == tally) {
            *at = tally->next;
            break;
        }
    shared.fetch_add(tally->count.exchange(0, std::memory_order_relaxed), std::memory_order_relaxed);
    tally->state = LiveTally::State::Shared;
}

// The key whose destructor unlists a thread's tally at its end; none when it cannot be made.
const pthread_key_t* endKey() noexcept {
    static pthread_key_t key;
    static const bool made = pthread_key_create(&key, unlist) == 0;
    return made ? &key : nullptr;
}

}  // namespace

void countLiveSlowly(int64_t change) noexcept {
    LiveTally& tally = liveTally;
    if (tally.state == LiveTally::State::Unlisted) {
        const pthread_key_t* key = endKey();
        if (key && pthread_setspecific(*key, &tally) == 0) {
            const std::lock_guard lock(listMutex);
            tally.next = listed;
            listed = &tally;
            tally.state = LiveTally::State::Listed;
            tally.count.store(change, std::memory_order_relaxed);
            return;
        }
        tally.state = LiveTally::State::Shared;
    }
    shared.fetch_add(change, std::memory_order_relaxed);
}

int64_t liveObjects() noexcept {
    const std::lock_guard lock(listMutex);
    int64_t total = shared.load(std::memory_order_relaxed);
    for (const LiveTally* tally = listed; tally; tally = tally->next) total += tally->count.load(std::memory_order_relaxed);
    return total;
}

}  // namespace rt::detail
