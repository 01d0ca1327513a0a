/*
 * Keeps one live count per kind of started work, raised through a Share and lowered when that
 * Share is given back. At the limit the thread's collector runs once, since dropped objects may
 * still hold shares, and only then is the error raised.
 */
#include "runtime/ScriptStarts.h"

#include <string>

#include "runtime/CycleCollector.h"
#include "runtime/Error.h"
#include "runtime/ScriptBudget.h"

namespace rt {

constinit ScriptStarts ScriptStarts::threads("threads", 64);
constinit ScriptStarts ScriptStarts::sounds("sounds", 256);

namespace {

[[noreturn]] void refuse(const char* what, int32_t limit) {
    throw Error(Value("Scripts started too many " + std::string(what) + " (more than " + std::to_string(limit) + " at once)"));
}

}  // namespace

void ScriptStarts::checkRoom(int32_t n) const {
    if (n <= 0 || !ScriptBudget::running()) return;
    const int32_t most = limit.load(std::memory_order_relaxed);
    // Comparing with most - n avoids overflowing live() + n. With a limit of 64, 60 live and n =
    // 5, 60 > 59 collects once, then refuses if still over.
    for (bool collected = false; n > most || live() > most - n; collected = true)
        if (!letGoOfDropped(collected)) refuse(what_, most);
}

bool ScriptStarts::letGoOfDropped(bool collected) {
    CycleCollector* const collector = CycleCollector::current();
    if (collected || !collector) return false;
    collector->collect();
    return true;
}

void ScriptStarts::Share::take(ScriptStarts& starts, int32_t n) {
    if (n <= 0 || starts_.load(std::memory_order_relaxed) || !ScriptBudget::running()) return;
    const int32_t limit = starts.limit.load(std::memory_order_relaxed);
    for (bool collected = false;;) {
        // Read anew each round: the exchange below succeeds only if the count is still this one,
        // so two threads cannot both take the last place.
        int32_t live = starts.live();
        if (n > limit || live > limit - n) {
            if (!letGoOfDropped(collected)) refuse(starts.what_, limit);
            collected = true;
        } else if (starts.live_.compare_exchange_weak(live, live + n, std::memory_order_relaxed)) {
            break;
        }
    }
    n_ = n;
    // Stored last, with release, so that a giveBack on another thread that sees the pointer also
    // sees n_.
    starts_.store(&starts, std::memory_order_release);
}

void ScriptStarts::Share::count(ScriptStarts& starts, int32_t n) noexcept {
    if (n <= 0 || starts_.load(std::memory_order_relaxed)) return;
    starts.live_.fetch_add(n, std::memory_order_relaxed);
    n_ = n;
    starts_.store(&starts, std::memory_order_release);
}

void ScriptStarts::Share::giveBack() noexcept {
    // Whoever takes the pointer gives the share back: the work's own thread as it ends, or the
    // script's end before it.
    ScriptStarts* const starts = starts_.exchange(nullptr, std::memory_order_acq_rel);
    if (starts) starts->live_.fetch_sub(n_, std::memory_order_relaxed);
}

}  // namespace rt
