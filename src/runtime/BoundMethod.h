#pragma once

#include "runtime/ClassInfo.h"
#include "runtime/Function.h"
#include "runtime/ScriptChanges.h"

namespace rt {

// A reflected method read as a value: the member and the receiver it runs on (null for statics).
// Holding the method keeps the receiver alive.
class BoundMethod final : public Function {
public:
    BoundMethod(Ref<Object> receiver, const Member* member) : receiver_(std::move(receiver)), member_(member) {}

    Value call(std::span<const Value> args) override {
        const ScriptChanges::Change change(receiver_.get(), nullptr);
        return invokeMethod(*member_, receiver_.get(), args);
    }
    int32_t arity() const override { return member_->arity; }
    std::string name() const override { return member_->name.str(); }
    void forEachOwned(const VisitOwned& visit) const override {
        if (receiver_) visit(receiver_.get());
    }

    Object* receiver() const noexcept { return receiver_.get(); }
    const Member* member() const noexcept { return member_; }

private:
    Ref<Object> receiver_;
    const Member* member_;
};

}  // namespace rt
