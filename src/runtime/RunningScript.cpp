#include "runtime/RunningScript.h"

#include <utility>
#include <vector>

namespace rt {
namespace {

thread_local std::vector<Ref<Object>> running;

}  // namespace

RunningScript::RunningScript(Ref<Object> script) { running.push_back(std::move(script)); }

RunningScript::~RunningScript() { running.pop_back(); }

Ref<Object> RunningScript::current() {
    Object* script = running.empty() ? nullptr : running.back().get();
    return Ref<Object>(dynamic_cast<ScriptHost*>(script) ? script : nullptr);
}

void RunningScript::report(Object& script, const Error& failure) {
    auto* host = dynamic_cast<ScriptHost*>(&script);
    if (!host) return;
    try {
        host->reportLaterFailure(failure);
    } catch (const Error&) {
    }
}

}  // namespace rt
