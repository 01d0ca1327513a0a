#include "runtime/MadeBy.h"

#include "runtime/ScriptErrand.h"
#include "runtime/ScriptMemory.h"

namespace rt {

namespace detail {
constinit thread_local uint64_t causeStamp = 0;
}  // namespace detail

namespace {

// What the engine makes for itself during a script's work is no script's (ScriptMemory::MadeAs).
std::shared_ptr<const ScriptHost::Mark> runningMark() noexcept {
    if (detail::enginesOwnWork) return nullptr;
    ScriptHost* host = ScriptErrand::currentHost();
    return host ? host->mark() : nullptr;
}

}  // namespace

MadeBy::MadeBy() noexcept : mark_(runningMark()) {}

void MadeBy::renew() noexcept {
    mark_ = runningMark();
    changedBy_ = nullptr;
    notedAt_ = 0;
}

void MadeBy::causeMayDiffer() noexcept {
    // (Drawn from one count for every thread: a stamp noted on one thread is never another's.)
    static std::atomic<uint64_t> last{0};
    detail::causeStamp = last.fetch_add(1, std::memory_order_relaxed) + 1;
}

void MadeBy::noteChange() noexcept {
    if (!ScriptLoad::onFrameThread()) return;
    notedAt_ = detail::causeStamp;
    ScriptHost* host = ScriptErrand::currentHost();
    if (!host) return;
    if (changedBy_ != host->mark()) changedBy_ = host->mark();
    changedIn_ = ScriptLoad::frame();
}

}  // namespace rt
