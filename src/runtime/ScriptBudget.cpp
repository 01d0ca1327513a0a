#include "runtime/ScriptBudget.h"

#include <time.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "runtime/Error.h"
#include "runtime/Numbers.h"
#include "runtime/ScriptLoad.h"
#include "runtime/ScriptMemory.h"

namespace rt {

namespace {

// The budget of the outermost call running on this thread (trivially destroyed, so read
// without a guard), and the script that was running when its time ran out, with its function.
struct RunningBudget {
    ScriptBudget::Call* innermost = nullptr;
    double startMs = 0;
    bool spent = false;
    uint64_t begun = 0;
};
constinit thread_local RunningBudget thisThread;
struct Running {
    ScriptHost::Life host;
    std::string what;
};
// The scripts that were running when the time ran out, the innermost first: the first of them
// still alive when the outermost call returns is stopped.
thread_local std::vector<Running> culprits;

// The coarse clock is read in a few nanoseconds, often enough for a budget of seconds.
double machineMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Cycles between readings of the clock after native work: a fraction of a millisecond at the
// counters' rates (about 0.3 ms at 3 GHz, more at the slower counter of ARM).
constexpr uint64_t kCyclesBetweenReads = uint64_t{1} << 20;

}  // namespace

std::string ScriptBudget::message(double limit) {
    return "Script call took too long (more than " + formatFloat(limit) + " s)";
}

double ScriptBudget::nowMs() { return clock ? clock() : machineMs(); }

ScriptBudget::Call::Call(const ScriptHost::Life& host, const char* what) noexcept
    : host_(host), what_(what), outer_(thisThread.innermost) {
    thisThread.innermost = this;
    if (outer_) return;
    wasCharging_ = std::exchange(detail::chargedWork, true);
    ++thisThread.begun;
    startMs_ = nowMs();
    thisThread.startMs = startMs_ - ScriptLoad::callsInFrame(host_);
    outerWork_ = ScriptLoad::begin(host_, startMs_);
    thisThread.spent = false;
    quietUntil = 0;
}

ScriptBudget::Call::~Call() {
    thisThread.innermost = outer_;
    if (outer_) return;
    detail::chargedWork = wasCharging_;
    const double endMs = nowMs();
    ScriptLoad::end(outerWork_);
    ScriptLoad::settle(endMs);
    // What fails here (memory for a line) leaves the script running; the call has ended either way.
    try {
        ScriptLoad::add(host_, what_, endMs - startMs_);
        if (!thisThread.spent) return;
        thisThread.spent = false;
        const std::vector<Running> running = std::exchange(culprits, {});
        const auto alive = std::find_if(running.begin(), running.end(), [](const Running& r) { return *r.host; });
        if (alive != running.end())
            (*alive->host)->halt((alive->what.empty() ? std::string("a call") : alive->what) +
                                 " ran out of time (more than " + formatFloat(seconds) + " s)");
    } catch (...) {
        thisThread.spent = false;
    }
}

bool ScriptBudget::running() noexcept { return thisThread.innermost != nullptr; }

uint64_t ScriptBudget::callsBegun() noexcept { return thisThread.begun; }

bool ScriptBudget::spent() noexcept { return thisThread.spent; }

bool ScriptBudget::overdueReadingTheClock() {
    if (!thisThread.innermost) return false;
    if (overdue()) return true;
    const uint64_t now = cycles();
    if (!clock && now != 0) quietUntil = now + kCyclesBetweenReads;
    return false;
}

bool ScriptBudget::overdue() {
    RunningBudget& budget = thisThread;
    if (!budget.innermost) return false;
    if (budget.spent) return true;
    if (seconds <= 0 || nowMs() - budget.startMs <= seconds * 1000) return false;
    budget.spent = true;
    quietUntil = 0;
    for (const Call* call = budget.innermost; call; call = call->outer_)
        if (call->host_ && *call->host_) culprits.push_back({call->host_, call->what_ ? call->what_ : ""});
    // A run with no name of its own (an interpreter the script made) is named by the function of
    // the same script it runs in.
    for (auto inner = culprits.begin(); inner != culprits.end(); ++inner)
        for (auto outer = inner + 1; inner->what.empty() && outer != culprits.end(); ++outer)
            if (outer->host == inner->host) inner->what = outer->what;
    return true;
}

void ScriptBudget::check() {
    if (overdue()) throw Error(Value(message(seconds)));
}

}  // namespace rt
