/*
 * Keeps a stack of running scripts per thread: constructors push, the destructor pops the top, so
 * these objects must end in reverse order.
 */
#include "runtime/RunningScript.h"

#include <utility>
#include <vector>

#include "runtime/MadeBy.h"

namespace rt {
namespace {

struct Running {
    Ref<Object> script;
    ScriptHost* host;
};

thread_local std::vector<Running> running;

}  // namespace

// (Each begin and end changes whom a change made now is for: MadeBy::causeMayDiffer.)
RunningScript::RunningScript(Ref<Object> script, ScriptHost* host) {
    running.push_back({std::move(script), host});
    MadeBy::causeMayDiffer();
}

RunningScript::RunningScript(Ref<Object> script) {
    // Taken before the move below empties `script`; a null host is pushed all the same, so each
    // pop has its push.
    ScriptHost* host = dynamic_cast<ScriptHost*>(script.get());
    running.push_back({std::move(script), host});
    MadeBy::causeMayDiffer();
}

RunningScript::~RunningScript() {
    running.pop_back();
    MadeBy::causeMayDiffer();
}

Ref<Object> RunningScript::current() {
    // A hostless entry on top hides those beneath: hosted A, then hostless B, gives null, not A.
    return running.empty() || !running.back().host ? Ref<Object>() : running.back().script;
}

ScriptHost* RunningScript::currentHost() { return running.empty() ? nullptr : running.back().host; }

bool RunningScript::isRunning(const ScriptHost& host) {
    // Looks past the top, so a script waiting on a nested call still counts.
    for (const Running& r : running)
        if (r.host == &host) return true;
    return false;
}

}  // namespace rt
