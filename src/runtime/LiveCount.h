#pragma once

#include <atomic>
#include <cstdint>

namespace rt::detail {

// How many objects exist (Object::liveCount), counted by each thread apart: making or deleting
// an object adds to its thread's tally with a plain store, where one count for all threads took a
// locked addition each time, in work that makes and frees objects by the hundred thousand (a
// parsed document). The tallies of running threads are listed; an ending thread's tally joins the
// shared count, which also counts for a thread whose tally could not be listed.
struct LiveTally {
    enum class State : uint8_t { Unlisted, Listed, Shared };
    std::atomic<int64_t> count{0};  // written by its own thread, read by liveObjects on any
    State state = State::Unlisted;
    LiveTally* next = nullptr;  // in the list of running threads' tallies
};
extern constinit thread_local LiveTally liveTally;

// Counts the change for a thread whose tally is not listed: lists it first, or adds to the shared
// count where it cannot be listed or its thread is ending.
void countLiveSlowly(int64_t change) noexcept;

inline void countLive(int64_t change) noexcept {
    LiveTally& tally = liveTally;
    if (tally.state != LiveTally::State::Listed) [[unlikely]] {
        countLiveSlowly(change);
        return;
    }
    tally.count.store(tally.count.load(std::memory_order_relaxed) + change, std::memory_order_relaxed);
}

// The shared count and every listed tally added up.
int64_t liveObjects() noexcept;

}  // namespace rt::detail
