#include "runtime/ScriptStarts.h"

#include <string>

#include "runtime/Error.h"
#include "runtime/ScriptBudget.h"

namespace rt {

constinit ScriptStarts ScriptStarts::threads("threads", 64);
constinit ScriptStarts ScriptStarts::sounds("sounds", 256);

void ScriptStarts::Share::take(ScriptStarts& starts, int32_t n) {
    if (n <= 0 || starts_ || !ScriptBudget::running()) return;
    const int32_t limit = starts.limit.load(std::memory_order_relaxed);
    int32_t live = starts.live();
    do {
        if (n > limit || live > limit - n)
            throw Error(Value("Scripts started too many " + std::string(starts.what_) + " (more than " +
                              std::to_string(limit) + " at once)"));
    } while (!starts.live_.compare_exchange_weak(live, live + n, std::memory_order_relaxed));
    starts_ = &starts;
    n_ = n;
}

void ScriptStarts::Share::giveBack() noexcept {
    if (!starts_) return;
    starts_->live_.fetch_sub(n_, std::memory_order_relaxed);
    starts_ = nullptr;
    n_ = 0;
}

}  // namespace rt
