#include "runtime/ScriptErrand.h"

#include <utility>

#include "runtime/MadeBy.h"
#include "runtime/RunningScript.h"
#include "runtime/ScriptMemory.h"

namespace rt {

namespace {

thread_local const ScriptErrand* innermost = nullptr;

}  // namespace

ScriptErrand::ScriptErrand(const ScriptHost::Life& host, std::stop_token stop) noexcept
    : working_(host), host_(host ? *host : nullptr), stop_(std::move(stop)), outer_(std::exchange(innermost, this)),
      wasCharging_(detail::chargedWork), wasEnginesOwn_(detail::enginesOwnWork) {
    // What work for a script makes is the script's, also where the engine's own work asked for it.
    if (host_) detail::chargedWork = true, detail::enginesOwnWork = false;
    MadeBy::causeMayDiffer();
}

ScriptErrand::~ScriptErrand() {
    detail::chargedWork = wasCharging_;
    detail::enginesOwnWork = wasEnginesOwn_;
    innermost = outer_;
    MadeBy::causeMayDiffer();
}

ScriptHost* ScriptErrand::currentHost() noexcept {
    if (ScriptHost* running = RunningScript::currentHost()) return running;
    for (const ScriptErrand* errand = innermost; errand; errand = errand->outer_)
        if (errand->host_) return errand->host_;
    return nullptr;
}

ScriptHost::Life ScriptErrand::current() noexcept {
    ScriptHost* host = currentHost();
    return host ? host->life() : ScriptHost::Life();
}

std::stop_token ScriptErrand::stop() noexcept {
    for (const ScriptErrand* errand = innermost; errand; errand = errand->outer_)
        if (errand->host_) return errand->stop_;
    return {};
}

void ScriptErrand::report(const ScriptHost::Life& host, const Error& failure) noexcept {
    if (ScriptHost* h = host ? *host : nullptr) try {
            h->reportLaterFailure(failure);
        } catch (...) {
            // A log that itself fails is left out: the work has ended either way.
        }
}

}  // namespace rt
