#include <cmath>

#include "quorvex/hscript/InterpIterator.h"
#include "quorvex/hscript/InterpOperator.h"
#include "quorvex/hscript/InterpValues.h"

namespace quorvex::hscript {
namespace {

using rt::Value;
namespace v = values;

Value sub(const Value& a, const Value& b) { return v::floatResult(v::toFloat(a) - v::toFloat(b)); }
Value mul(const Value& a, const Value& b) { return v::floatResult(v::toFloat(a) * v::toFloat(b)); }
Value div(const Value& a, const Value& b) { return v::floatResult(v::toFloat(a) / v::toFloat(b)); }
Value mod(const Value& a, const Value& b) { return v::floatResult(std::fmod(v::toFloat(a), v::toFloat(b))); }
Value band(const Value& a, const Value& b) { return Value(v::toInt(a) & v::toInt(b)); }
Value bor(const Value& a, const Value& b) { return Value(v::toInt(a) | v::toInt(b)); }
Value bxor(const Value& a, const Value& b) { return Value(v::toInt(a) ^ v::toInt(b)); }
Value shl(const Value& a, const Value& b) {
    return Value(static_cast<int32_t>(static_cast<uint32_t>(v::toInt(a)) << (v::toInt(b) & 31)));
}
Value shr(const Value& a, const Value& b) { return Value(v::toInt(a) >> (v::toInt(b) & 31)); }
Value ushr(const Value& a, const Value& b) {
    return Value(static_cast<int32_t>(static_cast<uint32_t>(v::toInt(a)) >> (v::toInt(b) & 31)));
}
Value coalesce(const Value& a, const Value& b) { return a.isNull() ? b : a; }

// An expression entry that evaluates both operands, left first, and combines their values.
template <Value (*F)(const Value&, const Value&)>
Value both(Interp& in, const Expr* e1, const Expr* e2) {
    Value a = in.expr(e1);
    return F(a, in.expr(e2));
}

Value eq(const Value& a, const Value& b) { return Value(v::equals(a, b)); }
Value ne(const Value& a, const Value& b) { return Value(!v::equals(a, b)); }
Value ge(const Value& a, const Value& b) { return Value(v::lessOrEqual(b, a)); }
Value le(const Value& a, const Value& b) { return Value(v::lessOrEqual(a, b)); }
Value gt(const Value& a, const Value& b) { return Value(v::less(b, a)); }
Value lt(const Value& a, const Value& b) { return Value(v::less(a, b)); }

Value orOp(Interp& in, const Expr* e1, const Expr* e2) {
    return Value(v::isTrue(in.expr(e1)) || v::isTrue(in.expr(e2)));
}
Value andOp(Interp& in, const Expr* e1, const Expr* e2) {
    return Value(v::isTrue(in.expr(e1)) && v::isTrue(in.expr(e2)));
}
Value assignEntry(Interp& in, const Expr* e1, const Expr* e2) { return in.assign(e1, e2); }
Value coalesceOp(Interp& in, const Expr* e1, const Expr* e2) {
    Value a = in.expr(e1);
    return a.isNull() ? in.expr(e2) : a;
}
Value interval(Interp& in, const Expr* e1, const Expr* e2) { return Value(rt::make<InterpIterator>(in, e1, e2)); }

struct ExprEntry {
    const char* op;
    ExprOperator::Fn fn;
};
struct CompoundEntry {
    const char* op;
    ValueOperator::Fn fn;
};

}  // namespace

rt::Value InterpOperator::call(std::span<const rt::Value> args) {
    const rt::Args a(args);
    return apply(liveInterp(interp_), a.object<Expr>(0), a.object<Expr>(1));
}

rt::Value ValueOperator::call(std::span<const rt::Value> args) {
    const rt::Args a(args);
    return fn_(a.value(0), a.value(1));
}

rt::Value ValueOperator::combine(const rt::Value& fop, const rt::Value& a, const rt::Value& b) {
    if (const auto* f = fop.as<ValueOperator>()) return f->apply(a, b);
    return rt::callValue(fop, a, b);
}

void Interp::initOps() {
    static const ExprEntry exprEntries[] = {
        {"+", both<v::add>}, {"-", both<sub>},  {"*", both<mul>},   {"/", both<div>},   {"%", both<mod>},
        {"&", both<band>},   {"|", both<bor>},  {"^", both<bxor>},  {"<<", both<shl>},  {">>", both<shr>},
        {">>>", both<ushr>}, {"==", both<eq>},  {"!=", both<ne>},   {">=", both<ge>},   {"<=", both<le>},
        {">", both<gt>},     {"<", both<lt>},   {"||", orOp},       {"&&", andOp},      {"=", assignEntry},
        {"??", coalesceOp},  {"...", interval},
    };
    static const CompoundEntry compoundEntries[] = {
        {"+=", v::add}, {"-=", sub},  {"*=", mul},  {"/=", div},    {"%=", mod},    {"&=", band},
        {"|=", bor},    {"^=", bxor}, {"<<=", shl}, {">>=", shr},   {">>>=", ushr}, {"?\?=", coalesce},
    };
    binops = rt::make<rt::StringMap>();
    for (const ExprEntry& e : exprEntries) binops->set(e.op, Value(rt::make<ExprOperator>(handle(), e.op, e.fn)));
    for (const CompoundEntry& e : compoundEntries) assignOp(e.op, Value(rt::make<ValueOperator>(e.op, e.fn)));
}

void Interp::assignOp(const std::string& op, const rt::Value& fop) {
    binops->set(op, Value(rt::make<CompoundOperator>(handle(), op, fop)));
}

}  // namespace quorvex::hscript
