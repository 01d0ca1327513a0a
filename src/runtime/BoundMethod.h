#pragma once

#include <vector>

#include "runtime/ClassInfo.h"
#include "runtime/Function.h"
#include "runtime/ScriptChanges.h"

namespace rt {

// A reflected method read as a value: the member and the receiver it runs on (null for statics,
// which name their class). Holding the method keeps the receiver alive. One a cycle collection
// found only in cycles that nothing else reaches gives up its receiver, after which a call raises
// a script error.
class BoundMethod final : public Function {
public:
    BoundMethod(Ref<Object> receiver, const Member* member, const ClassInfo* ofClass = nullptr)
        : receiver_(std::move(receiver)), member_(member), ofClass_(ofClass) {}

    Value call(std::span<const Value> args) override {
        if (gaveUpReceiver_) [[unlikely]] throwNullReference();
        if (member_->scriptFree) return invokeMethod(*member_, receiver_.get(), args);
        // A static's call is a change of its class's statics, an instance method's of the instance.
        Object* holder = receiver_ ? receiver_.get() : const_cast<ClassInfo*>(ofClass_);
        const ScriptChanges::Change change(holder, member_, !receiver_);
        return invokeMethod(*member_, receiver_.get(), args);
    }
    int32_t arity() const override { return member_->arity; }
    std::string name() const override { return member_->name.str(); }
    void forEachOwned(const VisitOwned& visit) const override {
        if (receiver_) visit(receiver_.get());
    }
    void giveUpOwned(std::vector<Value>& dropped) override {
        if (!receiver_) return;
        dropped.emplace_back(receiver_);
        receiver_ = nullptr;
        gaveUpReceiver_ = true;
    }

    Object* receiver() const noexcept { return receiver_.get(); }
    const Member* member() const noexcept { return member_; }

private:
    Ref<Object> receiver_;
    const Member* member_;
    const ClassInfo* ofClass_;
    bool gaveUpReceiver_ = false;
};

}  // namespace rt
