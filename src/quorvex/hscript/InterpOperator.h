#pragma once

#include <string>

#include "quorvex/hscript/Interp.h"
#include "runtime/Function.h"

namespace quorvex::hscript {

// The operators of the table, in the order initOps registers them.
enum class Op : uint8_t {
    Add, Sub, Mul, Div, Mod, And, Or, Xor, Shl, Shr, UShr, Eq, Ne, Ge, Le, Gt, Lt, BoolOr, BoolAnd, Assign,
    Coalesce, Interval,
    AddAssign, SubAssign, MulAssign, DivAssign, ModAssign, AndAssign, OrAssign, XorAssign, ShlAssign, ShrAssign,
    UShrAssign, CoalesceAssign,
    None,
};
// The text of each operator, by Op.
extern const char* const kOperatorTexts[Interp::kOperatorCount];
// The operator of a text, or Op::None.
Op operatorOf(std::string_view text);
// The value function of a compound operator (AddAssign and after).
using ValueFn = rt::Value (*)(const rt::Value&, const rt::Value&);
ValueFn compoundValueFn(Op op);
// The value function of the table's own entry of an operator from Add to Lt, which combines the
// values of its two operands.
ValueFn operandValueFn(Op op);

// An entry of the operator table: a function of the two operand expressions, unevaluated. The
// evaluator calls `apply` directly; calls through a function value pass the two Expr values, and
// go through the door into the interpreter's script (rt::ScriptDoor), nothing once it has ended.
class InterpOperator : public rt::Function {
public:
    InterpOperator(InterpHandle interp, std::string name) : interp_(std::move(interp)), name_(std::move(name)) {}
    virtual rt::Value apply(Interp& in, const Expr* e1, const Expr* e2) = 0;

    rt::Value call(std::span<const rt::Value> args) override;
    int32_t arity() const override { return 2; }
    std::string name() const override { return name_; }
    bool ended() const override { return !*interp_ || (*interp_)->hostEnded(); }
    bool ofScript() const override { return true; }

private:
    InterpHandle interp_;
    std::string name_;
};

// An entry evaluated by a fixed routine of the interpreter.
class ExprOperator final : public InterpOperator {
public:
    using Fn = rt::Value (*)(Interp&, const Expr*, const Expr*);
    ExprOperator(InterpHandle interp, std::string name, Fn fn) : InterpOperator(std::move(interp), std::move(name)), fn_(fn) {}
    rt::Value apply(Interp& in, const Expr* e1, const Expr* e2) override { return fn_(in, e1, e2); }

private:
    Fn fn_;
};

// A compound assignment entry: evalAssignOp with its operator text and value function.
class CompoundOperator final : public InterpOperator {
public:
    CompoundOperator(InterpHandle interp, std::string op, rt::Value fop)
        : InterpOperator(std::move(interp), op), op_(std::move(op)), fop_(std::move(fop)) {}
    rt::Value apply(Interp& in, const Expr* e1, const Expr* e2) override { return in.evalAssignOp(op_, fop_, e1, e2); }

private:
    std::string op_;
    rt::Value fop_;
};

// The value function of a compound operator: combines the current and the right value.
class ValueOperator final : public rt::Function {
public:
    using Fn = rt::Value (*)(const rt::Value&, const rt::Value&);
    ValueOperator(std::string name, Fn fn) : name_(std::move(name)), fn_(fn) {}
    rt::Value apply(const rt::Value& a, const rt::Value& b) const { return fn_(a, b); }
    rt::Value call(std::span<const rt::Value> args) override;
    int32_t arity() const override { return 2; }
    std::string name() const override { return name_; }

    // Applies any value function: directly when it is a ValueOperator.
    static rt::Value combine(const rt::Value& fop, const rt::Value& a, const rt::Value& b);

private:
    std::string name_;
    Fn fn_;
};

}  // namespace quorvex::hscript
