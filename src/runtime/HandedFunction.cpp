/*
 * Wraps the game's functions for the script that takes them and runs their calls through that
 * script's door. A call's result goes through takenBy in turn, so a function it returns is wrapped
 * too. Since each taking makes a new wrapper, sameFunction compares what lies beneath.
 */
#include "runtime/HandedFunction.h"

#include <utility>

#include "runtime/BoundMethod.h"
#include "runtime/RunningScript.h"
#include "runtime/ScriptDoor.h"

namespace rt {

Value HandedFunction::call(std::span<const Value> args) {
    if (ended()) {
        // Only the first call after the script's end is told of.
        if (!std::exchange(toldLetGo_, true)) ScriptDoor::tellLetGo(name());
        return Value();
    }
    // Keeps this wrapper alive should the call drop the last other reference to it.
    const Ref<HandedFunction> self(this);
    Value result;
    ScriptDoor::enter(owner_, [&] {
        const ScriptNesting::Level level;
        result = takenBy(owner_, target_->call(args));
    });
    return result;
}

Value takenBy(const ScriptHost::Life& owner, Value value) {
    Function* function = value.asFunction();
    // A HandedFunction answers true to ofScript, so it is never wrapped twice.
    if (!function || function->ofScript()) return value;
    return Value(make<HandedFunction>(owner, Ref<Function>(function)));
}

Value takenByRunningScript(Value value) {
    if (const Function* function = value.asFunction(); !function || function->ofScript()) return value;
    const ScriptHost* running = RunningScript::currentHost();
    return running ? takenBy(running->life(), std::move(value)) : value;
}

bool sameFunction(const Value& a, const Value& b) {
    if (a.equals(b)) return true;
    const Function* f = a.asFunction();
    const Function* g = b.asFunction();
    if (!f || !g) return false;
    const Function& x = f->underlying();
    const Function& y = g->underlying();
    if (&x == &y) return true;
    const auto* m = dynamic_cast<const BoundMethod*>(&x);
    const auto* n = dynamic_cast<const BoundMethod*>(&y);
    return m && n && m->receiver() == n->receiver() && m->member() == n->member();
}

}  // namespace rt
