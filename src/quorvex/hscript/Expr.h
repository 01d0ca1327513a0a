#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "quorvex/hscript/SourceSpan.h"
#include "runtime/ValuePool.h"

namespace quorvex::hscript {

// A syntax-tree node: its kind with arguments (an ExprDef value) and where it came from.
class Code;
struct CodeDeleter {
    void operator()(const Code* c) const noexcept;
};
using CodeHolder = std::unique_ptr<const Code, CodeDeleter>;
struct MachineProgram;
struct MachineDeleter {
    void operator()(const MachineProgram* p) const noexcept;
};
using MachineHolder = std::unique_ptr<const MachineProgram, MachineDeleter>;

// (Nodes take blocks of the value pool: a script's tree is thousands of them, made and freed together.)
class Expr final : public rt::Object, public SourceSpan, public rt::PoolAllocated {
    RT_CLASS(Expr);

public:
    using SourceSpan::SourceSpan;
    std::string toString() const { return spanText(); }

    // A write of a node's kind by name. The count of such writes in the process tells the programs
    // made from the trees whether to look at their nodes again.
    void setNodeKind(EnumRef kind) {
        e = std::move(kind);
        rewrites_.fetch_add(1, std::memory_order_relaxed);
    }
    static uint64_t rewrites() noexcept { return rewrites_.load(std::memory_order_relaxed); }

    // The resolved form of the tree below this node (InterpCode), made when it is first run
    // from here. A form made before `e` was replaced stays until the node goes, as it may still
    // be running.
    mutable CodeHolder code;
    // The register-machine form of the body below this node (MachineCode), made when it is first
    // run as a body; retired the same way.
    mutable MachineHolder machine;
    // Keeps a replaced form until the node goes.
    void retire(CodeHolder old) const { retiredForms().code.push_back(std::move(old)); }
    void retire(MachineHolder old) const { retiredForms().machines.push_back(std::move(old)); }

private:
    struct Retired {
        std::vector<CodeHolder> code;
        std::vector<MachineHolder> machines;
    };
    Retired& retiredForms() const {
        if (!retired_) retired_ = std::make_unique<Retired>();
        return *retired_;
    }
    mutable std::unique_ptr<Retired> retired_;
    inline static std::atomic<uint64_t> rewrites_{0};
};

static_assert(sizeof(Expr) <= rt::ValuePool::kMaxBytes, "a node fits a block of the value pool");

using ExprRef = rt::Ref<Expr>;

// The node a value holds, else null. A node's class is final, so its dynamic type alone tells,
// found without a call for its class's reflection; the program holds one description of the type
// (the class's virtual functions are defined in one file), so its address is compared, not its name.
[[gnu::always_inline]] inline Expr* exprIn(const rt::Value& v) noexcept {
    rt::Object* o = v.rawObject();
    return o && &typeid(*o) == &typeid(Expr) ? static_cast<Expr*>(o) : nullptr;
}

// Reading the arguments of a node kind by position.
[[gnu::always_inline]] inline Expr* argExpr(const rt::EnumValue& d, size_t i) { return exprIn(argOf(d, i)); }
inline rt::EnumValue* argEnum(const rt::EnumValue& d, size_t i) { return argOf(d, i).asEnumValue(); }
inline rt::Array* argArray(const rt::EnumValue& d, size_t i) { return argOf(d, i).asArray(); }
// The node kind of an expression, or -1 for a missing node or a value of another enum.
[[gnu::always_inline]] inline int32_t kindOf(const Expr* e) { return e && e->e && e->e->enumInfo == ExprDef::info() ? e->e->index : -1; }

}  // namespace quorvex::hscript
