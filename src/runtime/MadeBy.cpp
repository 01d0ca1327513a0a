#include "runtime/MadeBy.h"

#include "runtime/ScriptErrand.h"

namespace rt {

namespace {

std::shared_ptr<const ScriptHost::Mark> runningMark() noexcept {
    ScriptHost* host = ScriptErrand::currentHost();
    return host ? host->mark() : nullptr;
}

}  // namespace

MadeBy::MadeBy() noexcept : mark_(runningMark()) {}

void MadeBy::renew() noexcept {
    mark_ = runningMark();
    changedBy_ = nullptr;
}

void MadeBy::changed() noexcept {
    if (!ScriptLoad::onFrameThread()) return;
    ScriptHost* host = ScriptErrand::currentHost();
    if (!host) return;
    if (changedBy_ != host->mark()) changedBy_ = host->mark();
    changedIn_ = ScriptLoad::frame();
}

}  // namespace rt
