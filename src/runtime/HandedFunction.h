#pragma once

#include "runtime/Function.h"
#include "runtime/ScriptHost.h"

namespace rt {

// A function of the game that a script took as a value (a method read by name, a native function
// a field, a container or a call gave it): it belongs to that script as the script's own
// functions do, and so does what it gives back. While the script
// lives, a call runs through the door into it (ScriptDoor: its time budget, its log for what the
// call raises when the game made it) and counts a level of script nesting even below the script's
// own call, since native code has no depth of its own to bound a function that calls itself
// through the game. Once the script has ended it does nothing.
class HandedFunction final : public Function {
public:
    HandedFunction(ScriptHost::Life owner, Ref<Function> target) : owner_(std::move(owner)), target_(std::move(target)) {}

    Value call(std::span<const Value> args) override;
    int32_t arity() const override { return target_->arity(); }
    std::string name() const override { return target_->name(); }
    bool ended() const override { return !*owner_; }
    bool ofScript() const override { return true; }
    const Function& underlying() const override { return *target_; }
    void forEachOwned(const VisitOwned& visit) const override {
        if (target_) visit(target_.get());
    }

private:
    ScriptHost::Life owner_;
    Ref<Function> target_;
    bool toldLetGo_ = false;
};

// `value` as the script of `owner` takes it from the game: a function no script owns becomes that
// script's; anything else is itself.
Value takenBy(const ScriptHost::Life& owner, Value value);
// The same for the script running now; outside scripts, `value` itself.
Value takenByRunningScript(Value value);
// What the running script gets from the game by any route (a member read by name, an entry of a
// record, map or list, an iterator's value, a call's result), as it takes it: a function among
// them is the script's like one it read by name. Cheap for anything else.
inline Value reached(Value value) {
    if (value.kind() != ValueKind::Function) [[likely]] return value;
    return takenByRunningScript(std::move(value));
}

// Whether two values are one function: the same value, the same function taken twice, or one
// method of one object read twice.
bool sameFunction(const Value& a, const Value& b);

}  // namespace rt
